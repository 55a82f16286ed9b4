// A player's beat edits: the played beats the analysis's beats make under each edit, how a change
// adds to the edit kept, the tapped tempo, and the edit's place in a catalogue record (the
// analysis kept beside it, an empty edit leaving no trace, a damaged edit named).
#include "beat_edit/beat_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "beat_edit/edit_record.h"
#include "beat_edit/tap_tempo.h"

namespace beat_edit {
namespace {

// A steady beat every 0.5 s from 1 s, with one longer gap so "local interval" shows.
const std::vector<double> kBeats = {1.0, 1.5, 2.0, 2.5, 3.5, 4.0};

// Compares two beat lists with the case's name in each failure. It must return void because
// ASSERT_EQ returns from the function it stands in; a size mismatch therefore ends only this call,
// and the caller's loop goes on to the next case.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want,
                 const std::string& name) {
  // The sizes have to agree before the loop below indexes `got` by the length of `want`.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-9) << name << " #" << i;
}

TEST(EditedBeatTimes, FollowTheTempoShiftOffsetAndBounds) {
  struct Case {
    const char* name;
    BeatEdit edit;
    std::vector<double> beats;
  };
  // Halved and shifted lands on the analysis beats that halving skipped, not on midpoints of the
  // halved grid: between 2.0 and 3.5 it wants 2.5, not 2.75. Combined, that gives 1.5, 2.5, 4.0,
  // then 1.51, 2.51, 4.01 after the 10 ms offset, and the end at 3.0 drops the last.
  const Case cases[] = {
      {"no edit", {}, kBeats},
      {"doubled: a beat halfway between neighbours",
       {.tempoScale = 2},
       {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 3.5, 3.75, 4.0}},
      {"halved: every other beat from the first", {.tempoScale = 0.5}, {1.0, 2.0, 3.5}},
      {"halved and shifted: the other half",
       {.tempoScale = 0.5, .shiftBeats = 0.5},
       {1.5, 2.5, 4.0}},
      {"shifted: half of each beat's own interval, the last by the one before",
       {.shiftBeats = 0.5},
       {1.25, 1.75, 2.25, 3.0, 3.75, 4.25}},
      {"doubled and shifted: a quarter of the analysis's beat",
       {.tempoScale = 2, .shiftBeats = 0.5},
       {1.125, 1.375, 1.625, 1.875, 2.125, 2.375, 2.75, 3.25, 3.625, 3.875, 4.125}},
      {"offset", {.offsetMs = -20}, {0.98, 1.48, 1.98, 2.48, 3.48, 3.98}},
      {"start and end, both kept at the bound", {.start = 1.5, .end = 3.5}, {1.5, 2.0, 2.5, 3.5}},
      {"bounds apply after the offset",
       {.offsetMs = 100, .start = 1.55, .end = 3.0},
       {1.6, 2.1, 2.6}},
      {"combined",
       {.tempoScale = 0.5, .shiftBeats = 0.5, .offsetMs = 10, .end = 3.0},
       {1.51, 2.51}},
      {"bounds that hold nothing", {.start = 5.0}, {}},
  };
  for (const Case& c : cases) expectTimes(editedBeatTimes(kBeats, c.edit), c.beats, c.name);
  // A single beat has no neighbour to take an interval from, so neither doubling nor the half-beat
  // shift can change it.
  expectTimes(editedBeatTimes({2.0}, {.tempoScale = 2, .shiftBeats = 0.5}), {2.0}, "one beat");
  EXPECT_TRUE(editedBeatTimes({}, {.tempoScale = 2}).empty());
}

TEST(EditChanges, AddToTheKeptEditWithinTheirLimits) {
  // `result` holds either the whole edit expected or a fragment of the refusal message; which of
  // the two it holds decides the checks made below.
  struct Case {
    const char* name;
    BeatEdit kept;
    EditChange change;
    std::variant<BeatEdit, std::string> result;
  };
  const BeatEdit doubled{.tempoScale = 2};
  // Limits apply to the merged edit, not to the change alone: 4990 + 11 = 5001 ms passes the 5000
  // limit, and a start of 10 clashes with the end of 9 already kept. After a reset the offset is
  // 5, not 45, and the doubled tempo is gone.
  const Case cases[] = {
      {"tempo multiplies", {}, {.tempoScale = 2}, doubled},
      {"halving a doubled tempo undoes it", doubled, {.tempoScale = 0.5}, BeatEdit{}},
      {"doubling twice is refused", doubled, {.tempoScale = 2}, "the tempo is already doubled"},
      {"halving twice is refused", {.tempoScale = 0.5}, {.tempoScale = 0.5}, "already halved"},
      {"the shift toggles", {.shiftBeats = 0.5}, {.shiftHalfBeat = true}, BeatEdit{}},
      {"offsets add", {.offsetMs = 10}, {.offsetMs = -1}, BeatEdit{.offsetMs = 9}},
      {"an offset too large", {.offsetMs = 4990}, {.offsetMs = 11}, "stays within 5000 ms"},
      {"start and end replace",
       {.start = 1, .end = 9},
       {.start = 2.0},
       BeatEdit{.start = 2, .end = 9}},
      {"a start after the end", {.end = 9}, {.start = 10.0}, "must come before the end"},
      {"reset drops the kept edit first",
       {.tempoScale = 2, .offsetMs = 40},
       {.reset = true, .offsetMs = 5},
       BeatEdit{.offsetMs = 5}},
  };
  for (const Case& c : cases) {
    const auto got = applyChange(c.kept, c.change);
    if (const auto* want = std::get_if<std::string>(&c.result)) {
      // An ASSERT here leaves the whole test, so later cases don't run, but it keeps std::get from
      // throwing on the wrong alternative.
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.name;
      EXPECT_NE(std::get<std::string>(got).find(*want), std::string::npos)
          << c.name << ": " << std::get<std::string>(got);
    } else {
      // The streamed std::get is evaluated only when the assertion fails, which is when `got` does
      // hold the message.
      ASSERT_TRUE(std::holds_alternative<BeatEdit>(got))
          << c.name << ": " << std::get<std::string>(got);
      EXPECT_EQ(std::get<BeatEdit>(got), std::get<BeatEdit>(c.result)) << c.name;
    }
  }
}

TEST(TapTempo, ShowsFromTheFourthTapTheMeanOfTheLastEightIntervals) {
  TapTempo taps;
  for (double t : {0.0, 0.5, 1.0}) taps.tap(t);
  // Three taps make only two intervals; the fourth brings the third, and 60 / 0.5 s gives 120.
  EXPECT_FALSE(taps.bpm()) << "three taps are too few";
  taps.tap(1.5);
  ASSERT_TRUE(taps.bpm());
  EXPECT_NEAR(*taps.bpm(), 120.0, 1e-9);
  // Eight intervals of 0.6 s after them: the first 0.5 s ones are forgotten.
  for (int i = 1; i <= 8; ++i) taps.tap(1.5 + 0.6 * i);
  // Were the three 0.5 s intervals still counted, the mean would be 6.3 / 11 s, or about 104.8
  // BPM.
  EXPECT_NEAR(*taps.bpm(), 100.0, 1e-9);
  // A pause of over two seconds starts a new count.
  taps.tap(1.5 + 0.6 * 8 + 2.1);
  EXPECT_FALSE(taps.bpm());
  // The tap that ends the pause is itself the first of the new count, hence 1 and not 0.
  EXPECT_EQ(taps.taps(), 1);
}

TEST(EditRecord, KeepsTheAnalysisBesideTheEditAndAnEmptyEditLeavesNoTrace) {
  nlohmann::ordered_json record = {{"s_Name", "Mine"},
                                   {"distanceBeat", 0.35},
                                   {"bpm", 120.0},
                                   {"s_TimeBeat", "1#1.5#2"},
                                   {"audio", "mine.wav"}};
  const nlohmann::ordered_json original = record;
  // Taken before any edit is written, while the record's own fields still hold the analysis.
  const auto analysis = std::get<nlohmann::ordered_json>(storedAnalysis(record));
  const BeatEdit edit{.tempoScale = 2, .offsetMs = 12, .end = 30};
  // The values passed are deliberately not round: 240.04 is to be stored as 240.0, and 0.17f,
  // which widens to slightly more than 0.17, as the double 0.17.
  writeEdit(record, analysis, edit, {"1.012#1.262", 0.17f, 240.04});
  EXPECT_EQ(record["s_TimeBeat"], "1.012#1.262");
  EXPECT_EQ(record["bpm"], 240.0);
  EXPECT_EQ(record["distanceBeat"], 0.17);
  EXPECT_EQ(record["analysis"]["s_TimeBeat"], "1#1.5#2");
  EXPECT_EQ(record["beatEdit"]["start"], nullptr);
  EXPECT_EQ(std::get<BeatEdit>(storedEdit(record)), edit);
  // Read back, the analysis is the one made, not the edited map.
  const auto again = std::get<nlohmann::ordered_json>(storedAnalysis(record));
  EXPECT_EQ(again, analysis);
  EXPECT_EQ(mapAnalysis(again).beats, (std::vector<double>{1.0, 1.5, 2.0}));
  // The map passed with an empty edit is blank, so the restored beats, tempo and distance must
  // come from `again`.
  writeEdit(record, again, BeatEdit{}, {});
  // ordered_json keeps its keys in insertion order and compares them in that order, so a field
  // restored in another place would fail here too.
  EXPECT_EQ(record, original);
}

TEST(EditRecord, ADamagedEditOrAnalysisIsNamed) {
  const auto withEdit = [](nlohmann::ordered_json edit) {
    return nlohmann::ordered_json{{"s_Name", "Mine"}, {"s_TimeBeat", "1#2"}, {"beatEdit", edit}};
  };
  // Each record is sound except for one bad value, and the text beside it is the part of the
  // message that must name that value.
  const std::pair<nlohmann::ordered_json, const char*> edits[] = {
      {withEdit({{"tempoScale", 3}}), "\"tempoScale\" that is not 1, 2 or 0.5"},
      {withEdit({{"shiftBeats", "half"}}), "\"shiftBeats\" that is not 0 or 0.5"},
      {withEdit({{"offsetMs", 2.5}}), "\"offsetMs\""},
      {withEdit({{"start", "soon"}}), "\"start\" that is neither seconds nor null"},
      {withEdit(7), "\"beatEdit\" is not an object"},
  };
  for (const auto& [record, why] : edits) {
    const auto got = storedEdit(record);
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << why;
    EXPECT_NE(std::get<std::string>(got).find(why), std::string::npos)
        << std::get<std::string>(got);
    // The message must also carry the record's `s_Name`, so that it tells which song is damaged.
    EXPECT_NE(std::get<std::string>(got).find("\"Mine\""), std::string::npos);
  }
  // The analysis is present but holds only a tempo, so the refusal has to point at "analysis"
  // itself.
  const nlohmann::ordered_json noBeats = {{"s_Name", "Mine"}, {"analysis", {{"bpm", 100}}}};
  const auto got = storedAnalysis(noBeats);
  ASSERT_TRUE(std::holds_alternative<std::string>(got));
  EXPECT_NE(std::get<std::string>(got).find("its \"analysis\" has no beat times"),
            std::string::npos);
}

}  // namespace
}  // namespace beat_edit
