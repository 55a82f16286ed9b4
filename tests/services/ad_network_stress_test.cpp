// Many ads at once on a network that runs free on its own thread: loads, shows, closes and
// rewards are raised there while the main thread steps frames, asks for more ads, shows and
// closes them and reads the network's state. Built under ThreadSanitizer (scripts/test), a data
// race anywhere on that path fails the run; in every build the counts must add up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "ads_on_threads.h"

namespace {

TEST(AdNetworkStress, ManyAdsRaisedFromTheNetworksThreadWhileTheMainThreadPumps) {
  AdsOnThreads service(std::make_shared<LocalAdNetwork>(
      LocalAdNetwork::steadyClock(), LocalAdNetwork::Options{.loadSeconds = 0.0005,
                                                             .interstitialSeconds = 0.001,
                                                             .rewardedSeconds = 0.002,
                                                             .noRewardCloseSeconds = 0.001,
                                                             .freeRunning = true}));
  const std::shared_ptr<LocalAdNetwork>& network = service.network;
  engine::World& world = service.world;
  AdmodController& controller = service.controller();

  // Ads of the test's own, subscribed directly: their handlers run on the network's thread.
  std::atomic<int> loaded{0}, failed{0}, opened{0}, closed{0}, rewarded{0}, failedToShow{0};
  std::vector<std::shared_ptr<ads::RewardedAd>> rewardedAds;
  std::vector<std::shared_ptr<ads::InterstitialAd>> interstitials;
  for (int i = 0; i < 24; ++i) {
    auto r = network->createRewardedAd("rewarded-" + std::to_string(i));
    r->onAdLoaded += [&](const ads::Ad*, const ads::EventArgs&) { ++loaded; };
    r->onAdFailedToLoad += [&](const ads::Ad*, const ads::AdFailedToLoadEventArgs&) { ++failed; };
    r->onAdOpening += [&](const ads::Ad*, const ads::EventArgs&) { ++opened; };
    r->onAdClosed += [&](const ads::Ad*, const ads::EventArgs&) { ++closed; };
    r->onUserEarnedReward += [&](const ads::Ad*, const ads::Reward&) { ++rewarded; };
    r->onAdFailedToShow += [&](const ads::Ad*, const ads::AdErrorEventArgs&) { ++failedToShow; };
    rewardedAds.push_back(r);
    auto s = network->createInterstitialAd("interstitial-" + std::to_string(i));
    s->onAdLoaded += [&](const ads::Ad*, const ads::EventArgs&) { ++loaded; };
    s->onAdFailedToLoad += [&](const ads::Ad*, const ads::AdFailedToLoadEventArgs&) { ++failed; };
    s->onAdOpening += [&](const ads::Ad*, const ads::EventArgs&) { ++opened; };
    s->onAdClosed += [&](const ads::Ad*, const ads::EventArgs&) { ++closed; };
    interstitials.push_back(s);
  }

  int completes = 0, fails = 0, shows = 0;
  const LocalAdMode modes[] = {LocalAdMode::Fill, LocalAdMode::NoFill, LocalAdMode::NoReward,
                               LocalAdMode::Fill};
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int frame = 0; frame < 3000 && std::chrono::steady_clock::now() < giveUp; ++frame) {
    network->setMode(modes[(frame / 200) % 4]);
    const std::size_t n = rewardedAds.size();
    const std::size_t i = static_cast<std::size_t>(frame / 6) % n;  // one ad a round of six
    // Shown half a round of loads later, so some have loaded by then.
    const std::size_t earlier = (i + n / 2) % n;
    switch (frame % 6) {
      case 0:
        rewardedAds[i]->loadAd({});
        interstitials[i]->loadAd({});
        break;
      case 1:
        if (rewardedAds[earlier]->isLoaded()) ++shows;
        rewardedAds[earlier]->show();
        break;
      case 2:
        if (interstitials[earlier]->isLoaded()) ++shows;
        interstitials[earlier]->show();
        break;
      case 3:
        // The back key over whatever is on screen, one round in three.
        if ((frame / 6) % 3 == 0 && network->shownAd()) network->closeShownAd();
        break;
      case 4:
        controller.ShowInterstitial();
        controller.ShowWitchCallback([&] { ++completes; }, [&] { ++fails; });
        break;
      default:
        break;
    }
    world.step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Let what is still on screen run out and the last events arrive.
  const auto settleBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((network->shownAd() || opened.load() > closed.load()) &&
         std::chrono::steady_clock::now() < settleBy)
    world.step(1.0 / 60.0);
  network->settle(1e9);
  world.step(1.0 / 60.0);

  std::printf(
      "loaded %d, failed to load %d, opened %d, closed %d, rewarded %d, failed to show %d, "
      "controller callbacks %d\n",
      loaded.load(), failed.load(), opened.load(), closed.load(), rewarded.load(),
      failedToShow.load(), completes + fails);
  EXPECT_EQ(service.linesOffMain.load(), 0)
      << "the controller's handlers must run on the main thread";
  EXPECT_GT(loaded.load(), 100);
  EXPECT_GT(failed.load(), 10);
  EXPECT_GT(opened.load(), 50);
  EXPECT_GT(rewarded.load(), 5);
  EXPECT_GT(completes + fails, 5);
  // Every ad that went on screen closed once, and paid at most once.
  EXPECT_EQ(opened.load(), closed.load());
  EXPECT_LE(opened.load(), shows);
  EXPECT_LE(rewarded.load(), opened.load());
  EXPECT_LE(network->counts().shows, shows + 200);
}

}  // namespace
