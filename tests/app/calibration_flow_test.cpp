// The audio calibration screen played headless: the shipped metronome plays, scripted taps on the
// pad along its clicks store an offset, and back returns to the song list.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "calibration/calibration_controller.h"
#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace {

TEST(CalibrationFlow, TapsAlongTheShippedMetronomeStoreAnOffsetAndBackLeaves) {
  test_support::TempFolder folder{"pulserun-calibration"};
  const auto script = folder / "taps.jsonl";
  {
    std::ofstream out(script);
    for (int i = CalibrationController::kCountIn; i < CalibrationController::kClicks; ++i)
      out << "{\"t\": " << CalibrationController::clickTime(i) + 0.03
          << ", \"click\": \"btnTapClick\"}\n";
    out << "{\"t\": 14.5, \"key\": \"back\"}\n";
  }
  test_support::SimRun r = test_support::runSim(
      {"--scene", "4", "--input", script.string(), "--until", "15"}, folder / "events.jsonl");
  ASSERT_EQ(r.status, 0) << r.err;
  int offset = -1000;
  for (const auto& e : r.named("prefs"))
    if (e["key"] == "audioOffsetMs") offset = e["value"];
  // The metronome starts in the screen's first frame, and taps land on the first frame at or
  // after their time: within a frame either way.
  EXPECT_NEAR(offset, 30, 17);
  EXPECT_EQ(r.scenes().back(), 1) << "back returns to the song list";
}

}  // namespace
