// The local ad network as an SDK: load times and fill by mode, shown ads and their lengths, the
// reward only at the end, early closes, shows of ads not loaded, and its own thread. Time is a
// test clock; settle() makes every step exact.
#include "services/local_ad_network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ads::AdFormat;

// Collects the events of the ads it listens to, as short texts, and the threads they came on.
class Recorder {
 public:
  // The handlers keep a pointer to this recorder, so it must outlive any event of the ad. No show
  // failure is recorded for an interstitial, so a refused show leaves no text.
  void listen(ads::InterstitialAd& ad, const std::string& label) {
    ad.onAdLoaded += note<ads::EventArgs>(label + " loaded");
    ad.onAdFailedToLoad += [this, label](const ads::Ad*, const ads::AdFailedToLoadEventArgs& e) {
      add(label + " failed to load: " + e.message);
    };
    ad.onAdOpening += note<ads::EventArgs>(label + " opening");
    ad.onAdClosed += note<ads::EventArgs>(label + " closed");
    ad.onAdLeavingApplication += note<ads::EventArgs>(label + " leaving");
  }
  void listen(ads::RewardedAd& ad, const std::string& label) {
    ad.onAdLoaded += note<ads::EventArgs>(label + " loaded");
    ad.onAdFailedToLoad += [this, label](const ads::Ad*, const ads::AdFailedToLoadEventArgs& e) {
      add(label + " failed to load: " + e.message);
    };
    ad.onAdOpening += note<ads::EventArgs>(label + " opening");
    ad.onUserEarnedReward += [this, label](const ads::Ad*, const ads::Reward& r) {
      // std::to_string writes a floating-point amount with six decimals, which is why the tests
      // expect "1.000000" for one coin.
      add(label + " reward " + r.type + " " + std::to_string(r.amount));
    };
    ad.onAdClosed += note<ads::EventArgs>(label + " closed");
    ad.onAdFailedToShow += [this, label](const ads::Ad*, const ads::AdErrorEventArgs& e) {
      add(label + " failed to show: " + e.message);
    };
  }
  void listen(ads::BannerView& ad, const std::string& label) {
    ad.onAdLoaded += note<ads::EventArgs>(label + " loaded");
    ad.onAdFailedToLoad += [this, label](const ads::Ad*, const ads::AdFailedToLoadEventArgs& e) {
      add(label + " failed to load: " + e.message);
    };
  }

  // The events since the last call.
  std::vector<std::string> take() {
    // The lock is needed because the network's thread may be adding an event while the test thread
    // takes the list.
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  // take() does not clear this set, so it covers events that were already taken.
  std::set<std::thread::id> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  // A handler for events whose arguments don't matter. The text is captured by value because the
  // handler runs long after this call has returned.
  template <class Args>
  typename ads::AdEvent<Args>::Handler note(std::string text) {
    return [this, text](const ads::Ad*, const Args&) { add(text); };
  }
  // Runs inside the handler, on whichever thread raised the event, so the id stored is that of the
  // raising thread.
  void add(std::string text) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(text));
    threads_.insert(std::this_thread::get_id());
  }

  std::mutex mutex_;
  std::vector<std::string> events_;
  std::set<std::thread::id> threads_;
};

using Events = std::vector<std::string>;

class LocalAdNetworkTest : public testing::Test {
 protected:
  // Replaces any earlier network, which also starts its counts again from zero. The clock reads
  // the fixture's time at each call, so a test moves it by setting that member.
  void make(LocalAdNetwork::Options options = {}) {
    network = std::make_unique<LocalAdNetwork>([this] { return now; }, options);
  }
  // Moves the test clock to `t` and lets the network catch up.
  void at(double t) {
    // The clock is set first, so that it agrees with the time the network is told to settle to.
    // Calling this with the current time moves nothing but still brings out events that are
    // already due.
    now = t;
    network->settle(t);
  }
  // A loaded rewarded ad at time 1, its load event taken.
  std::shared_ptr<ads::RewardedAd> loadedRewarded() {
    auto ad = network->createRewardedAd("rewarded-unit");
    events.listen(*ad, "r");
    // Relies on the clock standing at 0 and on a mode that fills in the default 1 second;
    // otherwise the load event would not be there at 1.0.
    ad->loadAd({});
    at(1.0);
    EXPECT_EQ(events.take(), Events{"r loaded"});
    return ad;
  }

  double now = 0.0;
  // Declared before the network, so it is destroyed after it: members go in reverse order, and the
  // network's thread must not outlive the recorder and clock it uses.
  Recorder events;
  std::unique_ptr<LocalAdNetwork> network;
};

TEST_F(LocalAdNetworkTest, LoadsTakeTheModesTimeAndFillAsTheModeSays) {
  struct Case {
    const char* name;
    LocalAdNetwork::Options options;
    double loadSeconds;
    bool fills;
  };
  // Without a load time of its own, a case takes the mode's: 1 second, or 8 for Slow. A given time
  // wins over the mode, so Slow with 0.5 loads at 0.5.
  const Case cases[] = {
      {"fill", {}, 1.0, true},
      {"nofill", {.mode = LocalAdMode::NoFill}, 1.0, false},
      {"noreward", {.mode = LocalAdMode::NoReward}, 1.0, true},
      {"slow", {.mode = LocalAdMode::Slow}, 8.0, true},
      {"fill, 2.5 s", {.loadSeconds = 2.5}, 2.5, true},
      {"slow, 0.5 s", {.mode = LocalAdMode::Slow, .loadSeconds = 0.5}, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the clock at its own load time; the new network must start from 0 for
    // the times below to hold.
    now = 0.0;
    make(c.options);
    auto interstitial = network->createInterstitialAd("i-unit");
    auto rewarded = network->createRewardedAd("r-unit");
    auto banner = network->createBannerView("b-unit", ads::AdSize::Banner(), ads::AdPosition::Top);
    events.listen(*interstitial, "i");
    events.listen(*rewarded, "r");
    events.listen(*banner, "b");
    interstitial->loadAd({});
    rewarded->loadAd({});
    banner->loadAd({});

    // For Slow this is 7.999, when nothing may have come yet, and the next step is 8.0, when all
    // three results are due.
    at(c.loadSeconds - 0.001);
    EXPECT_TRUE(events.take().empty());
    EXPECT_FALSE(interstitial->isLoaded());
    at(c.loadSeconds);
    if (c.fills) {
      // The three loads fall due at the same moment, so their events come in the order of the
      // requests.
      EXPECT_EQ(events.take(), (Events{"i loaded", "r loaded", "b loaded"}));
    } else {
      // A request without fill takes the full load time too; the failure is not reported at once.
      EXPECT_EQ(events.take(), (Events{"i failed to load: No fill", "r failed to load: No fill",
                                       "b failed to load: No fill"}));
    }
    EXPECT_EQ(interstitial->isLoaded(), c.fills);
    EXPECT_EQ(rewarded->isLoaded(), c.fills);
    const auto counts = network->counts();
    // Requests are counted whether they fill or not, so these hold for NoFill as well.
    EXPECT_EQ(counts.interstitialLoads, 1);
    EXPECT_EQ(counts.rewardedLoads, 1);
    EXPECT_EQ(counts.bannerLoads, 1);
  }
}

TEST_F(LocalAdNetworkTest, ARewardedAdPaysOutOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* name;
    LocalAdMode mode;
    double closesAfter;
    Events atClose;
  };
  // Shown at time 1, the watched ad ends at 16 with the reward before the close; in NoReward it
  // closes at 6 with no reward.
  const Case cases[] = {
      {"watched", LocalAdMode::Fill, 15.0, {"r reward coins 1.000000", "r closed"}},
      {"viewer closes early", LocalAdMode::NoReward, 5.0, {"r closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now = 0.0;
    make({.mode = c.mode});
    auto ad = loadedRewarded();
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // a shown ad is used up
    // The time has not moved; this lets the network's thread deliver the opening event that show()
    // caused.
    at(1.0);
    EXPECT_EQ(events.take(), Events{"r opening"});
    auto shown = network->shownAd();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->format, AdFormat::Rewarded);
    EXPECT_EQ(shown->adUnitId, "rewarded-unit");
    // 15 in both modes: an ad that will be closed after 5 seconds still reports its full length.
    EXPECT_DOUBLE_EQ(shown->secondsLeft, 15.0);

    at(1.0 + c.closesAfter - 0.001);
    EXPECT_TRUE(events.take().empty());
    at(1.0 + c.closesAfter);
    EXPECT_EQ(events.take(), c.atClose);
    EXPECT_FALSE(network->shownAd());
    // Long past both ends, so a second close or a late reward would show up here.
    at(100.0);
    EXPECT_TRUE(events.take().empty());
  }
}

TEST_F(LocalAdNetworkTest, TheViewerClosingAnAdEarlyPaysNothing) {
  make();
  auto ad = loadedRewarded();
  ad->show();
  at(6.0);
  ASSERT_TRUE(network->shownAd());
  // Shown at 1 and now at 6, so 5 of the 15 seconds have passed.
  EXPECT_DOUBLE_EQ(network->shownAd()->secondsLeft, 10.0);
  network->closeShownAd();
  // The ad is gone as soon as the call returns, while its close event is read after the next
  // settle.
  EXPECT_FALSE(network->shownAd());
  at(6.0);
  EXPECT_EQ(events.take(), (Events{"r opening", "r closed"}));
  at(30.0);  // the show's own end no longer comes
  EXPECT_TRUE(events.take().empty());

  auto interstitial = network->createInterstitialAd("i-unit");
  events.listen(*interstitial, "i");
  interstitial->loadAd({});
  at(31.0);
  interstitial->show();
  at(32.0);
  // Requested at 30, loaded and shown at 31, so 1 of its 5 seconds has passed. Its own end would
  // be at 36, and the step to 40 checks that no second close comes then.
  EXPECT_DOUBLE_EQ(network->shownAd()->secondsLeft, 4.0);
  network->closeShownAd();
  at(32.0);
  at(40.0);
  EXPECT_EQ(events.take(), (Events{"i loaded", "i opening", "i closed"}));
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesByItselfAfterItsLength) {
  make({.interstitialSeconds = 5.0});
  auto ad = network->createInterstitialAd("i-unit");
  events.listen(*ad, "i");
  ad->loadAd({});
  at(1.0);
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  // Shown at 1 with a length of 5, so the close is due at 6.0 and not a millisecond sooner.
  at(5.999);
  EXPECT_EQ(events.take(), (Events{"i loaded", "i opening"}));
  EXPECT_EQ(network->shownAd()->format, AdFormat::Interstitial);
  at(6.0);
  EXPECT_EQ(events.take(), Events{"i closed"});
  EXPECT_FALSE(network->shownAd());
}

TEST_F(LocalAdNetworkTest, ShowingAnAdThatCannotShowShowsNothing) {
  make();
  auto rewarded = network->createRewardedAd("r-unit");
  auto interstitial = network->createInterstitialAd("i-unit");
  events.listen(*rewarded, "r");
  events.listen(*interstitial, "i");
  rewarded->show();
  interstitial->show();
  at(0.0);
  // Both shows were refused, but the recorder listens for show failures on rewarded ads alone.
  EXPECT_EQ(events.take(), Events{"r failed to show: The ad is not loaded"});
  EXPECT_FALSE(network->shownAd());

  // One full-screen ad at a time: a rewarded ad asked for over an interstitial stays loaded.
  rewarded->loadAd({});
  interstitial->loadAd({});
  at(1.0);
  interstitial->show();
  rewarded->show();
  at(1.0);
  EXPECT_EQ(events.take(), (Events{"r loaded", "i loaded", "i opening",
                                   "r failed to show: Another ad is showing"}));
  EXPECT_TRUE(rewarded->isLoaded());
  EXPECT_EQ(network->shownAd()->format, AdFormat::Interstitial);
  // Four shows were asked for in this test; the count takes in just the one that put an ad on
  // screen.
  EXPECT_EQ(network->counts().shows, 1);
}

TEST_F(LocalAdNetworkTest, WithoutCloseAtEndAFinishedAdWaitsForTheViewer) {
  make({.closeAtEnd = false});
  auto ad = loadedRewarded();
  ad->show();
  // The end of the ad, 1 + 15. The reward is paid here and does not wait for the close.
  at(16.0);
  EXPECT_EQ(events.take(), (Events{"r opening", "r reward coins 1.000000"}));
  auto shown = network->shownAd();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->finished);
  EXPECT_DOUBLE_EQ(shown->secondsLeft, 0.0);
  at(60.0);
  EXPECT_TRUE(events.take().empty());
  network->closeShownAd();
  at(60.0);
  // The close comes alone: the reward was paid at the end and is not paid again.
  EXPECT_EQ(events.take(), Events{"r closed"});
}

// The game drops an interstitial's handle as soon as it shows it; its close must still come.
TEST_F(LocalAdNetworkTest, AnAdDroppedByTheGameStillRaisesItsEvents) {
  make();
  auto ad = network->createInterstitialAd("i-unit");
  events.listen(*ad, "i");
  ad->loadAd({});
  at(1.0);
  ad->show();
  // A weak pointer, so that watching the ad does not itself keep it alive.
  std::weak_ptr<ads::InterstitialAd> watch = ad;
  ad.reset();
  // The test's own handle is gone, so the network must be holding the ad while it is on screen.
  EXPECT_FALSE(watch.expired());
  at(6.0);
  EXPECT_EQ(events.take(), (Events{"i loaded", "i opening", "i closed"}));
  EXPECT_TRUE(watch.expired());  // and then it goes
}

TEST_F(LocalAdNetworkTest, ALaterLoadOrModeChangeAppliesOnlyToLaterRequests) {
  make();
  auto first = network->createRewardedAd("r-unit");
  events.listen(*first, "first");
  first->loadAd({});
  // Sets the clock without settling, as nothing is due yet. The second request is thus made at 0.5
  // and falls due at 1.5, in place of the first one's 1.0.
  now = 0.5;
  first->loadAd({});  // again: the earlier load's result no longer counts
  // Set after the first ad's request and before the second's, so at 1.5 the first still fills and
  // the second does not.
  network->setMode(LocalAdMode::NoFill);
  auto second = network->createRewardedAd("r-unit");
  events.listen(*second, "second");
  second->loadAd({});
  // When the replaced load would have come; silence shows that it was dropped.
  at(1.0);
  EXPECT_TRUE(events.take().empty());
  at(1.5);
  EXPECT_EQ(events.take(), (Events{"first loaded", "second failed to load: No fill"}));
  EXPECT_EQ(network->mode(), LocalAdMode::NoFill);
}

TEST_F(LocalAdNetworkTest, EventsComeOnTheNetworksOwnThread) {
  make();
  std::promise<std::thread::id> initialised;
  network->initialize([&](const ads::InitializationStatus& status) {
    EXPECT_TRUE(status.ready);
    initialised.set_value(std::this_thread::get_id());
  });
  auto ad = loadedRewarded();
  ad->show();
  // Past the ad's end at 16, so the load, opening, reward and close have all been recorded.
  at(20.0);
  const auto threads = events.threads();
  // Must stop the test on failure, since the lines below read the first element.
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
  // Waits until the callback has run, so a network that never calls back would hang here rather
  // than fail.
  EXPECT_EQ(initialised.get_future().get(), *threads.begin());
  EXPECT_EQ(network->counts().initializations, 1);
}

// A window build: a steady clock, and no settle(); the worker wakes by itself.
TEST_F(LocalAdNetworkTest, FreeRunningItRaisesEventsWhenTheyFallDue) {
  network = std::make_unique<LocalAdNetwork>(
      LocalAdNetwork::steadyClock(),
      LocalAdNetwork::Options{.loadSeconds = 0.01, .freeRunning = true});
  auto ad = network->createRewardedAd("r-unit");
  // A promise can be set once, and a second set_value would throw; a single load raises this event
  // once.
  std::promise<void> loaded;
  ad->onAdLoaded += [&](const ads::Ad*, const ads::EventArgs&) { loaded.set_value(); };
  ad->loadAd({});
  // A bound for a hung worker, not a measure of speed.
  ASSERT_EQ(loaded.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(ad->isLoaded());
}

TEST_F(LocalAdNetworkTest, StoppingDropsPendingEventsAndLeavesItsAdsHarmless) {
  make();
  auto rewarded = network->createRewardedAd("r-unit");
  events.listen(*rewarded, "r");
  rewarded->loadAd({});
  // Destroys the network with a load pending while the test still holds the ad. The calls that
  // follow must do nothing: even the show, which a live network answers with "The ad is not
  // loaded", raises no event.
  network.reset();
  rewarded->loadAd({});
  rewarded->show();
  EXPECT_FALSE(rewarded->isLoaded());
  EXPECT_TRUE(events.take().empty());
}

TEST(LocalAdMode, NamesReadBackAndOthersAreRefused) {
  for (LocalAdMode mode :
       {LocalAdMode::Fill, LocalAdMode::NoFill, LocalAdMode::NoReward, LocalAdMode::Slow}) {
    SCOPED_TRACE(localAdModeName(mode));
    // A name that was refused would compare unequal to the mode, so it fails the check instead of
    // being read as a value.
    EXPECT_EQ(parseLocalAdMode(localAdModeName(mode)), mode);
    EXPECT_NE(kLocalAdModeChoices.find(localAdModeName(mode)), std::string_view::npos);
  }
  // Names must match exactly: a capital letter, a hyphen or a trailing space is enough to be
  // refused, and an empty name does not fall back to a default mode.
  for (const char* bad : {"", "Fill", "no-fill", "slow ", "none"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseLocalAdMode(bad));
  }
}

}  // namespace
