// The true beats of a tracker module follow from its own rows as libopenmpt plays them: a speed
// change moves the beat at the row it is made on, a pattern break cuts a pattern short, the rows
// before the first heard note and after the last are left out, and a stretch whose four rows make
// no beat a listener taps is marked. The module is a four-channel MOD written here byte by byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "trackerset/beat_labels.h"
#include "trackerset/module_walk.h"

using namespace trackerset;
using ::testing::HasSubstr;

namespace {

struct Cell {
  bool note = false;
  int effect = 0, parameter = 0;
};
using Pattern = std::vector<std::vector<Cell>>;  // 64 rows of 4 channels

// A ProTracker module ("M.K.") with one sample, a short square wave, playing `patterns` in order.
std::vector<std::byte> modFile(const std::vector<Pattern>& patterns) {
  std::vector<std::uint8_t> b(20, 0);  // the title
  constexpr int kSampleWords = 1000;
  for (int s = 0; s < 31; ++s) {
    std::vector<std::uint8_t> header(30, 0);
    if (s == 0) {
      header[22] = kSampleWords >> 8;
      header[23] = kSampleWords & 0xFF;
      header[25] = 64;  // volume
      header[29] = 1;   // no loop: a repeat length of one word
    }
    b.insert(b.end(), header.begin(), header.end());
  }
  b.push_back(static_cast<std::uint8_t>(patterns.size()));
  b.push_back(127);
  for (int i = 0; i < 128; ++i)
    b.push_back(static_cast<std::uint8_t>(i < static_cast<int>(patterns.size()) ? i : 0));
  for (char c : std::string("M.K.")) b.push_back(static_cast<std::uint8_t>(c));
  constexpr int kPeriod = 428;  // C-2
  for (const Pattern& p : patterns)
    for (int row = 0; row < 64; ++row)
      for (int channel = 0; channel < 4; ++channel) {
        const Cell c = p[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
        const int sample = c.note ? 1 : 0, period = c.note ? kPeriod : 0;
        b.push_back(static_cast<std::uint8_t>((sample & 0xF0) | (period >> 8)));
        b.push_back(static_cast<std::uint8_t>(period & 0xFF));
        b.push_back(static_cast<std::uint8_t>(((sample & 0x0F) << 4) | c.effect));
        b.push_back(static_cast<std::uint8_t>(c.parameter));
      }
  for (int i = 0; i < 2 * kSampleWords; ++i) b.push_back(i % 32 < 16 ? 0x60 : 0xA0);
  std::vector<std::byte> out;
  for (std::uint8_t v : b) out.push_back(static_cast<std::byte>(v));
  return out;
}

// Notes on every other row from `firstNote` on, the speed set on row 0, and a pattern break on
// `breakAt` when it is set.
Pattern pattern(int speed, int firstNote = 0, int breakAt = -1) {
  Pattern p(64, std::vector<Cell>(4));
  p[0][1] = {false, 0xF, speed};
  for (int row = firstNote; row < 64; row += 2) p[static_cast<std::size_t>(row)][0].note = true;
  if (breakAt >= 0) p[static_cast<std::size_t>(breakAt)][2] = {false, 0xD, 0};
  return p;
}

ModuleBeats beatsOfModule(const std::vector<Pattern>& patterns) {
  auto walked = walkModule(modFile(patterns));
  if (auto* why = std::get_if<std::string>(&walked)) ADD_FAILURE() << *why;
  if (!std::holds_alternative<WalkedModule>(walked)) return {};
  auto beats = beatsOf(std::get<WalkedModule>(walked));
  if (auto* why = std::get_if<std::string>(&beats)) ADD_FAILURE() << *why;
  return std::holds_alternative<ModuleBeats>(beats) ? std::get<ModuleBeats>(beats) : ModuleBeats{};
}

// At 125 BPM a tick lasts 2.5 / 125 = 20 ms; a beat is four rows.
constexpr double kTick = 0.02;
// Rows are found to within half a block of 16 frames.
constexpr double kWithin = 0.0002;

TEST(ModuleBeats, BeatsFollowTheRowsThroughASpeedChangeAndAPatternBreak) {
  // Notes from row 8 (a silent start), speed 6; then speed 8, broken off at row 32.
  const ModuleBeats m = beatsOfModule({pattern(6, 8), pattern(8, 0, 31)});
  EXPECT_EQ(m.rowsPerBeat, 4);
  std::vector<double> expected;
  for (int row = 8; row < 64; row += 4) expected.push_back(row * 6 * kTick);
  const double second = 64 * 6 * kTick;
  for (int row = 0; row < 32; row += 4) expected.push_back(second + row * 8 * kTick);
  ASSERT_EQ(m.beats.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(m.beats[i], expected[i], kWithin) << "beat " << i;
  EXPECT_TRUE(m.unscored.empty());
}

TEST(ModuleBeats, AStretchWhoseFourRowsAreNoBeatIsMarked) {
  // Speed 2: four rows last 160 ms, 375 BPM; the last pattern at speed 6 is scored again.
  const ModuleBeats m = beatsOfModule({pattern(6), pattern(2), pattern(6)});
  ASSERT_EQ(m.unscored.size(), 1u);
  const double from = 64 * 6 * kTick, to = from + 64 * 2 * kTick;
  EXPECT_NEAR(m.unscored[0].from, from, kWithin);
  EXPECT_NEAR(m.unscored[0].to, to, kWithin);
  for (double t : m.beats) EXPECT_FALSE(t > from + kWithin && t < to - kWithin) << t;
  EXPECT_EQ(m.beats.size(), 16u + 16u + 1u);  // both ends of the span still count
}

TEST(ModuleBeats, WhatIsNotAModuleIsRefusedWithAReason) {
  std::vector<std::byte> text;
  for (char c : std::string("just some words, not music"))
    text.push_back(static_cast<std::byte>(c));
  auto walked = walkModule(text);
  ASSERT_TRUE(std::holds_alternative<std::string>(walked));
  EXPECT_THAT(std::get<std::string>(walked), HasSubstr("libopenmpt cannot play it"));
}

}  // namespace
