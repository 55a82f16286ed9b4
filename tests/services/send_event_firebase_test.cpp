// The analytics facade assembles events exactly as the vocabulary says and hands them to the sink
// when one is set; the JSON form is what an analytics log writes, one object a line.
#include "services/send_event_firebase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"
#include "services/analytics_json.h"

namespace {

// Fires the static SendEventFirebase calls and checks what reaches the sink, both as
// AnalyticsEvent fields and as compact JSON text. The sink is shared static state, so the fixture
// installs a lambda that copies events into its own list and takes it away again on destruction.
// Tests send first, then read `events` directly or through the JSON helper, which expects exactly
// one event in the list.
class AnalyticsTest : public testing::Test {
 protected:
  AnalyticsTest() {
    // The members are already built when this body runs, so an event can be stored from the moment
    // the sink is set.
    SendEventFirebase::setSink([this](const AnalyticsEvent& e) { events.push_back(e); });
  }
  // The sink's lambda holds `this`; left in place, it would push later events into a destroyed
  // vector.
  ~AnalyticsTest() override { SendEventFirebase::setSink(nullptr); }

  // Names and JSON values of the parameters of the only event heard.
  std::string onlyEventJson() {
    // A fatal ASSERT cannot be used in a function that returns a value, so a wrong count is only
    // recorded here and the next line must guard back() against an empty list.
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? "" : analyticsEventJson(events.back()).dump();
  }

  engine::World world;  // for the debug log
  std::vector<AnalyticsEvent> events;
};

TEST_F(AnalyticsTest, ASongFailureIsASongEndWithFiveMoreParametersInOrder) {
  SendEventFirebase::song_fail("Neon Pulse", 3, TypeSong::Ad, 120, 0);
  ASSERT_EQ(events.size(), 1u);
  const AnalyticsEvent& e = events[0];
  EXPECT_EQ(e.name, "song_end");
  EXPECT_FALSE(e.value);
  std::vector<std::string> names;
  for (const ParamEvent& p : e.params) names.push_back(p.paramName);
  EXPECT_EQ(names, (std::vector<std::string>{"name", "level", "unlock", "progress", "score",
                                             "currency", "challenge", "obstacle"}));
  EXPECT_EQ(e.params[1].paramValue, ParamValue(std::int32_t{3}));
  EXPECT_EQ(e.params[2].paramValue, ParamValue(TypeSong::Ad));
  EXPECT_EQ(e.params[4].paramValue, ParamValue(std::int32_t{120}));
  EXPECT_EQ(e.params[6].paramValue, ParamValue(std::string("null")));  // a text, not absent
  EXPECT_EQ(analyticsEventJson(e).dump(),
            R"({"name":"song_end","params":{"name":"Neon Pulse","level":3,"unlock":"Ad",)"
            R"("progress":"%","score":120,"currency":0,"challenge":"null",)"
            R"("obstacle":"platfrom_name"}})");
}

TEST_F(AnalyticsTest, SongStartAndSongEndDifferOnlyByName) {
  SendEventFirebase::song_start("First Steps", 0, TypeSong::Default);
  SendEventFirebase::song_end("First Steps", 0, TypeSong::Default);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "song_start");
  EXPECT_EQ(events[1].name, "song_end");
  const auto params = analyticsEventJson(events[0])["params"];
  // Comparing the whole `params` objects means a parameter added to one of the two events but not
  // the other fails here.
  EXPECT_EQ(params, analyticsEventJson(events[1])["params"]);
  EXPECT_EQ(params.dump(), R"({"name":"First Steps","level":0,"unlock":"Default"})");
}

TEST_F(AnalyticsTest, ASingleValueEventGoesToTheSinkAsNameAndValue) {
  SendEventFirebase::sendEvent1Param("button_click", "btnPlayMusicClick_idsong_2", "success");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].result, ParamValue(std::string("success")));
  EXPECT_TRUE(events[0].params.empty());
  // The result "success" travels in the event but does not appear in its JSON form.
  EXPECT_EQ(onlyEventJson(), R"({"name":"button_click","value":"btnPlayMusicClick_idsong_2"})");
}

TEST_F(AnalyticsTest, ManyParametersKeepTheirOrderAndAnEmptyListIsAnEmptyDictionary) {
  // The names are deliberately out of alphabetical order: a container that sorts its keys would
  // write a, m, q, z and fail the text comparison.
  SendEventFirebase::sendEventManyParams("custom", {{"z", std::string("last letter")},
                                                    {"a", std::int32_t{-7}},
                                                    {"m", TypeSong::Currency_Soft},
                                                    {"q", std::string("")}});
  EXPECT_EQ(onlyEventJson(),
            R"({"name":"custom","params":{"z":"last letter","a":-7,"m":"Currency_Soft","q":""}})");
  // The helper accepts a single event, so the first one must go before the second is sent.
  events.clear();
  SendEventFirebase::sendEventManyParams("empty", {});
  EXPECT_EQ(onlyEventJson(), R"({"name":"empty","params":{}})");
}

TEST_F(AnalyticsTest, AParameterNamedTwiceKeepsItsFirstValueAndIsLogged) {
  SendEventFirebase::sendEventManyParams(
      "song_end",
      {{"score", std::int32_t{1}}, {"level", std::int32_t{2}}, {"score", std::int32_t{3}}});
  // Of score=1, level=2, score=3 the third entry is dropped, and `score` stays in its first
  // position.
  EXPECT_EQ(onlyEventJson(), R"({"name":"song_end","params":{"score":1,"level":2}})");
  EXPECT_EQ(world.log().lines(),
            std::vector<std::string>{"SendEventFirebase: event \"song_end\" names the parameter "
                                     "\"score\" twice; the first value is kept"});
}

TEST_F(AnalyticsTest, WithoutASinkNothingIsHandedOut) {
  // Undoes what the fixture's constructor installed; the destructor clears it once more, which
  // changes nothing.
  SendEventFirebase::setSink(nullptr);
  SendEventFirebase::sendEvent1Param("tutorial_start", "start music", "success");
  SendEventFirebase::song_fail("x", 1, TypeSong::Default, 0, 0);
  EXPECT_TRUE(events.empty());
  // Sending without a sink is a normal state, so it leaves no message in the log either.
  EXPECT_TRUE(world.log().lines().empty());
}

}  // namespace
