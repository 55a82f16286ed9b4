// The ad service hands every SDK event over to the main thread before it logs or calls back.
// The network here runs free on a steady clock, raising events while the main thread steps
// frames and writes the log, so a handler that ran on the network's thread would race (and the
// ThreadSanitizer build, scripts/test's last step, reports it) as well as fail the checks below.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ads_on_threads.h"

namespace {

// Main-thread work between the handed-over events: a log line every frame.
class FrameLogger : public engine::Component {
 protected:
  void onFrame() override { log().write("frame"); }
};

TEST(AdmodControllerThreads, EveryHandlerAndCallbackRunsOnTheMainThread) {
  AdsOnThreads onThreads(
      std::make_shared<LocalAdNetwork>(LocalAdNetwork::steadyClock(),
                                       LocalAdNetwork::Options{.loadSeconds = 0.002,
                                                               .interstitialSeconds = 0.01,
                                                               .rewardedSeconds = 0.02,
                                                               .freeRunning = true}),
      [](engine::SceneObject& o) { o.addComponent<FrameLogger>(); });
  engine::World& world = onThreads.world;
  const std::thread::id mainThread = onThreads.mainThread;
  AdmodController& ads = onThreads.controller();

  // Steps frames until `done`; the deadline only stops a hung run.
  const auto stepUntil = [&](const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < giveUp) world.step(1.0 / 60.0);
    return done();
  };
  std::thread::id completeThread, failThread;
  const auto complete = [&] { completeThread = std::this_thread::get_id(); };
  const auto fail = [&] { failThread = std::this_thread::get_id(); };

  ASSERT_TRUE(stepUntil([&] { return ads.rewardedReady(); }));
  ads.ShowInterstitial();
  ads.ShowWitchCallback(complete, fail);  // over the interstitial: fails to show
  ASSERT_TRUE(stepUntil([&] { return world.log().contains("HandleAdClosed event received"); }));
  ASSERT_TRUE(stepUntil([&] { return ads.rewardedReady(); }));
  ads.ShowWitchCallback(complete, fail);
  ASSERT_TRUE(stepUntil([&] { return completeThread != std::thread::id(); }));

  EXPECT_EQ(completeThread, mainThread);
  EXPECT_EQ(failThread, mainThread);
  EXPECT_EQ(onThreads.linesOffMain.load(), 0);
  for (const char* line :
       {"HandleAdLoaded event received", "HandleRewardedAdLoaded event received",
        "HandleAdOpened event received", "HandleRewardedAdOpening event received",
        "HandleRewardedAdRewarded event received for 1 coins"}) {
    EXPECT_TRUE(world.log().contains(line)) << line;
  }
}

}  // namespace
