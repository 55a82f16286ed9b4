// Reading a recorded session: numbers the writer could not have written are refused with their
// line, never converted into some other value (or into undefined behaviour); the largest it can
// write, every kind of key press and frame lengths to the last bit read back as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include "app/replay_file.h"

namespace {

using pulserun::readReplay;

constexpr const char* kHeader = R"({"replay":1,"args":["play"],"store":[["HigScore0",7]]})";

std::string frameWith(const std::string& touch, const std::string& presses = "0") {
  return R"({"s":0.5,"w":1080,"h":1920,"steps":[{"t":[)" + touch + R"(],"b":)" + presses +
         R"(,"c":0}],"audio":[]})";
}

TEST(ReplayFile, RefusesNumbersTheWriterCouldNotHaveWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {frameWith(R"([1e300,"began",1,2,0,0])"), "line 2: "},        // a finger past an int
      {frameWith(R"([1.5,"began",1,2,0,0])"), "line 2: "},          // a finger with a fraction
      {frameWith(R"([0,"began",1e39,2,0,0])"), "line 2: "},         // a point past a float
      {frameWith(R"([0,"moved",1,2,0,-1e39])"), "line 2: "},        // a move past a float
      {frameWith("", "4294967296"), "line 2: "},                    // presses wrapping to 0
      {R"({"s":1,"w":4294967297,"h":10,"steps":[]})", "line 2: "},  // a width wrapping to 1
      {R"({"audio":[[2147483648,"p",0.5]]})", "line 2: "},          // a voice past an int
      {R"({"audio":[[-2147483649,"r",1]]})", "line 2: "},           // ... and below one
      {R"({"s":1,"w":10,"h":10,"steps":[{"t":[],"b":0,"c":0,"wheel":[0,-1e39,5,5]}]})",
       "line 2: "},  // a wheel turned past a float
  };
  for (const auto& [line, expected] : cases) {
    std::istringstream in(std::string(kHeader) + "\n" + line + "\n");
    std::string error;
    EXPECT_FALSE(readReplay(in, error).has_value()) << line;
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
  }

  for (const char* header : {R"({"replay":1,"args":[],"store":[["rank0",4294967296]]})",
                             R"({"replay":1e300,"args":[],"store":[]})"}) {
    std::istringstream in(header);
    std::string error;
    EXPECT_FALSE(readReplay(in, error).has_value()) << header;
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

TEST(ReplayFile, RecordsAStoredTextThatIsNotUtf8WithAReplacementCharacter) {
  std::ostringstream out;
  pulserun::ReplayWriter(out).header({"play"}, {{"typeSong0", std::string("A\xC3")}});
  std::istringstream in(out.str());
  std::string error;
  const auto replay = readReplay(in, error);
  ASSERT_TRUE(replay.has_value()) << error;
  EXPECT_EQ(std::get<std::string>(replay->store.at(0).value), "A\xEF\xBF\xBD");
}

TEST(ReplayFile, ReadsBackTheLargestValuesTheWriterWrites) {
  std::ostringstream out;
  pulserun::ReplayWriter writer(out);
  const int most = std::numeric_limits<int>::max();
  const float far = std::numeric_limits<float>::max();
  writer.header({"play"}, {{"HigScore0", std::numeric_limits<std::int32_t>::min()}});
  writer.audio({most, true, 1.0});
  engine::PlayerStep step;
  step.touches.push_back({most, {far, -far}, {-far, far}, engine::TouchPhase::Moved});
  step.backPresses = most;
  step.wheel = {{far, -far}, {-0.25f, far}};  // a trackpad turns by fractions of a notch
  writer.step(step);
  writer.endFrame(0.25, {most, 1});

  std::istringstream in(out.str());
  std::string error;
  const auto replay = readReplay(in, error);
  ASSERT_TRUE(replay.has_value()) << error;
  ASSERT_EQ(replay->frames.size(), 1u);
  ASSERT_EQ(replay->frames[0].steps.size(), 1u);
  const engine::Touch& touch = replay->frames[0].steps[0].touches.at(0);
  EXPECT_EQ(touch.fingerId, most);
  EXPECT_EQ(touch.position, engine::vec2(far, -far));
  EXPECT_EQ(touch.deltaPosition, engine::vec2(-far, far));
  EXPECT_EQ(replay->frames[0].steps[0].backPresses, most);
  EXPECT_EQ(replay->frames[0].steps[0].wheel.position, engine::vec2(far, -far));
  EXPECT_EQ(replay->frames[0].steps[0].wheel.notches, engine::vec2(-0.25f, far));
  EXPECT_EQ(replay->frames[0].screen.width, most);
  ASSERT_EQ(replay->audio.size(), 1u);
  EXPECT_EQ(replay->audio[0].voice, most);
  ASSERT_EQ(replay->store.size(), 1u);
  EXPECT_EQ(std::get<std::int32_t>(replay->store[0].value),
            std::numeric_limits<std::int32_t>::min());
}

// A session of one step a frame, written as a window records it and read back.
pulserun::Replay writtenAndRead(const std::vector<std::pair<double, engine::PlayerStep>>& frames) {
  std::ostringstream out;
  pulserun::ReplayWriter writer(out);
  writer.header({"play"}, {});
  for (const auto& [seconds, step] : frames) {
    writer.step(step);
    writer.endFrame(seconds, {270, 480});
  }
  std::istringstream in(out.str());
  std::string error;
  auto replay = readReplay(in, error);
  EXPECT_TRUE(replay.has_value()) << error;
  return replay.value_or(pulserun::Replay{});
}

TEST(ReplayFile, EveryKindOfKeyPressReadsBackButNoDrop) {
  engine::PlayerStep pressed;
  pressed.backPresses = 1;
  pressed.confirmPresses = 2;
  pressed.retryPresses = 3;  // R: the result panel's replay, the calibration's redo
  pressed.resetPresses = 4;
  pressed.upPresses = 5;  // the menu keys
  pressed.downPresses = 6;
  pressed.leftPresses = 7;
  pressed.rightPresses = 8;
  pressed.pausePresses = 9;   // P
  pressed.startPresses = 10;  // a gamepad's Start
  pressed.focusLost = true;
  // A drop imports on threads of its own, at no step a replay could meet again; played back
  // it would import into the player's data folder once more.
  pressed.droppedPaths = {"/music/album"};
  const pulserun::Replay replay = writtenAndRead({{0.5, pressed}, {0.5, {}}});
  ASSERT_EQ(replay.frames.size(), 2u);
  const engine::PlayerStep& back = replay.frames[0].steps.at(0);
  EXPECT_EQ(back.backPresses, 1);
  EXPECT_EQ(back.confirmPresses, 2);
  EXPECT_EQ(back.retryPresses, 3);
  EXPECT_EQ(back.resetPresses, 4);
  EXPECT_EQ(back.upPresses, 5);
  EXPECT_EQ(back.downPresses, 6);
  EXPECT_EQ(back.leftPresses, 7);
  EXPECT_EQ(back.rightPresses, 8);
  EXPECT_EQ(back.pausePresses, 9);
  EXPECT_EQ(back.startPresses, 10);
  EXPECT_TRUE(back.focusLost);
  EXPECT_TRUE(back.droppedPaths.empty());
  const engine::PlayerStep& none = replay.frames[1].steps.at(0);
  EXPECT_EQ(none.retryPresses + none.resetPresses + none.upPresses + none.downPresses +
                none.leftPresses + none.rightPresses + none.pausePresses + none.startPresses,
            0);
  EXPECT_FALSE(none.focusLost);
  EXPECT_TRUE(none.droppedPaths.empty());
}

TEST(ReplayFile, AStepRecordedBeforeThePauseKeysExistedReadsWithoutThem) {
  std::istringstream in(
      "{\"replay\":1,\"args\":[\"play\"],\"store\":[]}\n"
      "{\"s\":0.5,\"w\":1080,\"h\":1920,\"steps\":[{\"t\":[],\"b\":1,\"c\":0}],"
      "\"audio\":[]}\n");
  std::string error;
  const auto replay = readReplay(in, error);
  ASSERT_TRUE(replay) << error;
  const engine::PlayerStep& step = replay->frames.at(0).steps.at(0);
  EXPECT_EQ(step.backPresses, 1);
  EXPECT_EQ(step.pausePresses + step.startPresses, 0);
  EXPECT_FALSE(step.focusLost);
}

TEST(ReplayFile, FrameLengthsReadBackBitForBit) {
  // None of these is exact as a float: one on the way would move every step of the replay.
  const double lengths[] = {1.0 / 60, 1.0 / 144, 0.1, 1.0 / 3};
  std::vector<std::pair<double, engine::PlayerStep>> frames;
  for (double seconds : lengths) frames.push_back({seconds, {}});
  const pulserun::Replay replay = writtenAndRead(frames);
  ASSERT_EQ(replay.frames.size(), std::size(lengths));
  for (std::size_t i = 0; i < std::size(lengths); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(replay.frames[i].seconds),
              std::bit_cast<std::uint64_t>(lengths[i]))
        << lengths[i];
}

}  // namespace
