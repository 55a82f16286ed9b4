// The ad service over the local network, in a headless World: start-up loads, the interstitial's
// show-and-reload, the rewarded flow and its callbacks, failures, the second service, callers
// that go away, and repeatable headless runs.
#include "services/admod_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/local_ad_network.h"

namespace {

using Lines = std::vector<std::string>;

// One step of the World. The tests' waits are counted in these frames of game time, so they do not
// depend on how fast the machine runs.
constexpr double kFrame = 1.0 / 60.0;

// Each ad unit gets a text of its own, so a test can tell from adUnitId() which field the
// controller took. The values are given by position and must follow the order of the struct's
// fields.
DeploymentSettings testSettings() {
  return {"ca-app-pub-0000000000000000~0000000000", "banner-unit", "interstitial-unit",
          "rewarded-unit", "https://pulserun.example/privacy"};
}

// Counts the calls of one callback.
struct Calls {
  int count = 0;
  // The returned function holds a pointer to this object, so the Calls must stay where it is,
  // neither moved nor destroyed, for as long as the service may still call it.
  std::function<void()> callback() {
    return [this] { ++count; };
  }
};

// A caller that lives in an ordinary scene, as the song list and the result flow do.
class VideoCaller : public engine::Component {
 public:
  // The count lives outside the component, in the rig, so a test can still read it after the
  // caller's scene has gone.
  explicit VideoCaller(int& rewards) : rewards_(rewards) {}
  void OnCompleteVideoAds() { ++rewards_; }
  // Writes to the log rather than counting, so a call that should not happen shows up as an extra
  // line in newLines().
  void onCompleteFailed() { log().write("onCompleteFailed"); }

 private:
  int& rewards_;
};

// A headless World whose boot scene (0) carries the service over a local network that settles
// at the start of every frame. Scene 1 carries a second service with a network of its own;
// scene 2 a VideoCaller.
class AdRig {
 public:
  // The network reads the World's unscaled time as its clock, so loads and shows last a set number
  // of frames. Settling before each frame raises whatever has come due by then. The last step
  // loads scene 0, so a test starts with the service already made but no frame run.
  explicit AdRig(LocalAdNetwork::Options options = {})
      : network(std::make_shared<LocalAdNetwork>([this] { return world.time().unscaledTime(); },
                                                 options)) {
    world.beforeFrame = [this](engine::World& w) { network->settle(w.time().unscaledTime()); };
    world.scenes().registerScene(
        {0, "boot", [this](engine::World& w) {
           auto& ads = w.createObject("AdmodController").addComponent<AdmodController>();
           // The SDK and the settings are assigned after addComponent has returned, so the service
           // must not need them while it is being added; it first uses them once frames run.
           ads.sdk = network;
           ads.deployment = testSettings();
         }});
    world.scenes().registerScene({1, "ListSong", [this](engine::World& w) {
                                    auto& o = w.createObject("AdmodController");
                                    // Only the SDK is given. A count above zero on this network
                                    // would show that the second service had started before it
                                    // removed itself.
                                    o.addComponent<AdmodController>().sdk = secondNetwork;
                                  }});
    world.scenes().registerScene(
        {2, "run", [this](engine::World& w) {
           // The pointer is good only while scene 2 is loaded; after a change of scene, tests must
           // read callerRewards instead.
           caller =
               &w.createObject("UIGamePlayController").addComponent<VideoCaller>(callerRewards);
         }});
    world.loadSceneNow(0);
  }

  // Steps frames of 1/60 s for `seconds` of game time.
  void run(double seconds) {
    // Rounded, not cut off: a quotient that lands just under a whole number would otherwise lose a
    // frame. 1.2 s gives 72 frames.
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Log lines written since the last call.
  Lines newLines() {
    // Copies the log from the place reached last time and moves that place to the end. Tests also
    // call it without using the result, to drop lines that earlier steps wrote. It relies on the
    // log only growing.
    const auto& all = world.log().lines();
    Lines out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  // The service must be registered, as the result of find() is dereferenced unchecked. Tests in
  // which it may be absent call find() themselves.
  AdmodController& ads() { return *world.appServices().find<AdmodController>(); }

  // Declared before the network, whose clock reads this World's time.
  engine::World world;
  std::shared_ptr<LocalAdNetwork> network;
  // Its clock stands still and no frame settles it, so it only serves to count what is asked of
  // it.
  std::shared_ptr<LocalAdNetwork> secondNetwork =
      std::make_shared<LocalAdNetwork>([] { return 0.0; });
  VideoCaller* caller = nullptr;
  int callerRewards = 0;

 private:
  std::size_t seen_ = 0;
};

// The load counts go up when a load is asked for, not when it ends: at 0.5 s both are 1 while
// nothing is ready and nothing is logged. By 1.5 s both loads have ended, which is why many tests
// below begin with run(1.5).
TEST(AdmodController, StartLoadsOneInterstitialAndOneRewardedAdAndNoBanner) {
  AdRig rig;
  ASSERT_NE(rig.world.appServices().find<AdmodController>(), nullptr);
  EXPECT_TRUE(rig.ads().object().persistent());
  rig.run(0.5);
  EXPECT_EQ(rig.ads().applicationId(), "ca-app-pub-0000000000000000~0000000000");
  const auto counts = rig.network->counts();
  EXPECT_EQ(counts.initializations, 1);
  EXPECT_EQ(counts.interstitialLoads, 1);
  EXPECT_EQ(counts.rewardedLoads, 1);
  EXPECT_EQ(counts.bannerLoads, 0);
  EXPECT_EQ(rig.ads().banner(), nullptr);
  ASSERT_NE(rig.ads().interstitial(), nullptr);
  EXPECT_EQ(rig.ads().interstitial()->adUnitId(), "interstitial-unit");
  EXPECT_EQ(rig.ads().rewardedAd()->adUnitId(), "rewarded-unit");
  EXPECT_FALSE(rig.ads().rewardedReady());
  EXPECT_TRUE(rig.newLines().empty());

  rig.run(1.0);
  EXPECT_EQ(rig.newLines(),
            (Lines{"HandleAdLoaded event received", "HandleRewardedAdLoaded event received"}));
  EXPECT_TRUE(rig.ads().rewardedReady());
}

// Showing hands the loaded ad to the network and at once asks for another, so the service holds a
// different ad while the first is still on screen. A request made before the replacement has
// loaded goes no further: neither the load count nor the show count moves.
TEST(AdmodController, AShownInterstitialIsReplacedAtOnceAndASecondShowFindsNothing) {
  AdRig rig;
  rig.run(1.5);
  rig.newLines();
  const auto first = rig.ads().interstitial();
  rig.ads().ShowInterstitial();
  EXPECT_NE(rig.ads().interstitial(), first);
  EXPECT_EQ(rig.network->counts().interstitialLoads, 2);  // while the first is still on screen
  rig.ads().ShowInterstitial();                           // the new one is not loaded yet
  EXPECT_EQ(rig.network->counts().interstitialLoads, 2);
  EXPECT_EQ(rig.network->counts().shows, 1);

  // At 3.0 s the first ad has opened and the replacement has loaded, but no close has come; that
  // arrives within the next 4 s.
  rig.run(1.5);
  EXPECT_EQ(rig.newLines(),
            (Lines{"HandleAdOpened event received", "HandleAdLoaded event received"}));
  rig.run(4.0);
  EXPECT_EQ(rig.newLines(), Lines{"HandleAdClosed event received"});
  EXPECT_EQ(rig.network->counts().interstitialLoads, 2);  // a close asks for nothing

  rig.ads().ShowInterstitial();  // the replacement has loaded meanwhile
  EXPECT_EQ(rig.network->counts().shows, 2);
  EXPECT_EQ(rig.network->counts().interstitialLoads, 3);
}

// A request that finds nothing loaded is not kept for later: in the first case both ads finish
// loading during the 30 s, and still nothing is shown. Nor does it count as a failure, so the fail
// callback stays silent too.
TEST(AdmodController, WithNothingLoadedARequestShowsNothingLoadsNothingAndCallsNothing) {
  struct Case {
    const char* name;
    LocalAdMode mode;
    double askAfter;
    Lines later;  // what the log says after the request: only what was on its way anyway
  };
  const Case cases[] = {
      {"still loading",
       LocalAdMode::Fill,
       0.5,
       {"HandleAdLoaded event received", "HandleRewardedAdLoaded event received"}},
      {"load failed", LocalAdMode::NoFill, 2.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRig rig({.mode = c.mode});
    rig.run(c.askAfter);
    // In the second case this drops the two failure lines, which were written before the request.
    rig.newLines();
    const auto before = rig.network->counts();
    Calls a, b;
    rig.ads().ShowInterstitial();
    rig.ads().ShowWitchCallback(a.callback(), b.callback());
    rig.run(30.0);
    EXPECT_EQ(rig.newLines(), c.later);
    const auto after = rig.network->counts();
    EXPECT_EQ(after.shows, 0);
    EXPECT_EQ(after.interstitialLoads, before.interstitialLoads);
    EXPECT_EQ(after.rewardedLoads, before.rewardedLoads);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 0);
  }
}

// Sixty seconds leaves ample time for a retry, which would show as a second line or a count of 2.
TEST(AdmodController, FailedLoadsAreLoggedWithTheMessageAndNeverRetried) {
  AdRig rig({.mode = LocalAdMode::NoFill});
  rig.run(60.0);
  EXPECT_EQ(rig.newLines(),
            (Lines{"HandleFailedToReceiveAd event received with message: No fill",
                   "HandleRewardedAdFailedToLoad event received with message: No fill"}));
  EXPECT_EQ(rig.network->counts().interstitialLoads, 1);
  EXPECT_EQ(rig.network->counts().rewardedLoads, 1);
  EXPECT_FALSE(rig.ads().rewardedReady());
}

// A request stores its pair of callbacks even when nothing can be shown, and the next request
// replaces that pair. So a and b are stored first, c and d take their place, and the reward
// reaches c alone.
TEST(AdmodController, OnlyTheLatestCallersRewardCallbackIsCalledAndTheAdIsReplacedOnClose) {
  AdRig rig;
  Calls a, b, c, d;
  rig.ads().ShowWitchCallback(a.callback(), b.callback());  // nothing loaded yet
  rig.run(1.5);
  rig.newLines();
  ASSERT_TRUE(rig.ads().rewardedReady());
  rig.ads().ShowWitchCallback(c.callback(), d.callback());
  EXPECT_FALSE(rig.ads().rewardedReady());
  EXPECT_EQ(rig.network->counts().rewardedLoads, 1);  // a show asks for nothing
  // Long enough for the reward and the close, which asks for the next ad, but too short for that
  // ad to load; its line comes in the following 1.5 s. The close itself writes no line.
  rig.run(15.5);
  EXPECT_EQ(rig.newLines(), (Lines{"HandleRewardedAdOpening event received",
                                   "HandleRewardedAdRewarded event received for 1 coins"}));
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ((std::vector{a.count, b.count, d.count}), (std::vector{0, 0, 0}));
  EXPECT_EQ(rig.network->counts().rewardedLoads, 2);
  rig.run(1.5);
  EXPECT_EQ(rig.newLines(), Lines{"HandleRewardedAdLoaded event received"});

  // The pair stays: the next video, shown without new callbacks, pays the same caller again.
  rig.ads().UserChoseToWatchAd();
  // The new ad plays through as the first did, and c, still stored, is called a second time.
  rig.run(16.0);
  EXPECT_EQ(c.count, 2);
}

// The reward handler must cope with an empty callback. The close still asks for the next ad, as
// the second load shows.
TEST(AdmodController, ARewardWithNoCallbackStoredOnlyLogs) {
  AdRig rig;
  rig.run(1.5);
  rig.newLines();
  rig.ads().UserChoseToWatchAd();
  rig.run(16.0);
  EXPECT_EQ(rig.newLines(), (Lines{"HandleRewardedAdOpening event received",
                                   "HandleRewardedAdRewarded event received for 1 coins"}));
  EXPECT_EQ(rig.network->counts().rewardedLoads, 2);
}

// Leaving early is not a failure: neither callback runs, no reward line is written, and the close
// still brings in the next ad. The button is pressed 5 s into the show, well before the reward
// falls due; in the other case the network closes the ad unpaid by itself.
TEST(AdmodController, ClosingARewardedAdBeforeItsEndPaysNothingAndLoadsTheNext) {
  struct Case {
    const char* name;
    LocalAdMode mode;
    bool viewerCloses;  // the close button, at 5 s
  };
  const Case cases[] = {
      {"close button", LocalAdMode::Fill, true},
      {"noreward mode", LocalAdMode::NoReward, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRig rig({.mode = c.mode});
    rig.run(1.5);
    rig.newLines();
    Calls complete, fail;
    rig.ads().ShowWitchCallback(complete.callback(), fail.callback());
    rig.run(5.0);
    if (c.viewerCloses) rig.network->closeShownAd();
    rig.run(20.0);
    EXPECT_EQ(complete.count, 0);
    EXPECT_EQ(fail.count, 0);
    EXPECT_EQ(rig.network->counts().rewardedLoads, 2);
    EXPECT_EQ(rig.newLines(), (Lines{"HandleRewardedAdOpening event received",
                                     "HandleRewardedAdLoaded event received"}));
    EXPECT_TRUE(rig.ads().rewardedReady());
  }
}

// The stored pair outlives the video it was given for, so one request can lead to both callbacks.
// In the first block the video pays complete, then the ad asked for at its close fails to load and
// fail is called as well.
TEST(AdmodController, AFailedRewardedLoadOrShowCallsTheStoredFail) {
  {
    SCOPED_TRACE("the next video fails to load");
    AdRig rig;
    rig.run(1.5);
    Calls complete, fail;
    rig.ads().ShowWitchCallback(complete.callback(), fail.callback());
    // Set after the show has begun, so the video on screen is unaffected and only the next load
    // fails.
    rig.network->setMode(LocalAdMode::NoFill);
    rig.run(16.0);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(fail.count, 0);
    rig.run(1.5);
    EXPECT_EQ(fail.count, 1);
    EXPECT_TRUE(rig.world.log().contains(
        "HandleRewardedAdFailedToLoad event received with message: No fill"));
  }
  {
    SCOPED_TRACE("another ad is on screen");
    AdRig rig;
    rig.run(1.5);
    rig.newLines();
    Calls complete, fail;
    // The interstitial must go first: it takes the screen, so the network refuses the rewarded ad.
    // A refused ad is not used up and stays ready.
    rig.ads().ShowInterstitial();
    rig.ads().ShowWitchCallback(complete.callback(), fail.callback());
    rig.run(0.5);
    EXPECT_EQ(rig.newLines(), (Lines{"HandleAdOpened event received",
                                     "HandleRewardedAdFailedToShow event received with message: "
                                     "Another ad is showing"}));
    EXPECT_EQ(fail.count, 1);
    EXPECT_EQ(complete.count, 0);
    EXPECT_TRUE(rig.ads().rewardedReady());  // still there for the next request
  }
}

// The first service lives on a persistent object and so survives the change of scene. The second
// must remove itself before it touches its SDK, and the first must keep its ads and callbacks, not
// fetch new ones.
TEST(AdmodController, ASecondServiceRemovesItselfAndLeavesTheFirstAsItWas) {
  AdRig rig;
  Calls complete, fail;
  rig.ads().ShowWitchCallback(complete.callback(), fail.callback());  // stored, nothing shown
  rig.run(1.5);
  AdmodController* first = rig.world.appServices().find<AdmodController>();
  const auto interstitial = first->interstitial();
  const auto rewarded = first->rewardedAd();

  rig.world.scenes().loadScene(1);
  rig.run(0.5);
  EXPECT_EQ(rig.world.appServices().find<AdmodController>(), first);
  EXPECT_EQ(first->interstitial(), interstitial);
  EXPECT_EQ(first->rewardedAd(), rewarded);
  int services = 0;
  // Both services are made as root objects, so a look at the roots finds any that is left.
  for (engine::SceneObject* root : rig.world.roots())
    if (root->getComponent<AdmodController>()) ++services;
  EXPECT_EQ(services, 1);
  EXPECT_EQ(rig.secondNetwork->counts().initializations, 0);
  EXPECT_EQ(rig.secondNetwork->counts().rewardedLoads, 0);
  EXPECT_EQ(rig.network->counts().initializations, 1);

  // Shown without new callbacks, so the reward can only reach the pair stored at the start of the
  // test.
  first->UserChoseToWatchAd();
  rig.run(16.0);
  EXPECT_EQ(complete.count, 1);  // the callbacks stored before the second service came
}

// A caller's scene may go while its video plays; its callbacks must then call nothing.
TEST(AdmodController, CallbacksOfACallerThatIsGoneCallNothing) {
  // The first video plays with the caller alive and must pay it. Without that, an unchanged count
  // in the second half could also mean that the callbacks never worked.
  AdRig rig;
  rig.world.scenes().loadScene(2);
  rig.run(1.5);
  ASSERT_NE(rig.caller, nullptr);
  // This form takes the component and its methods rather than plain functions, which lets the
  // service notice that the caller has gone.
  rig.ads().ShowWitchCallback(*rig.caller, &VideoCaller::OnCompleteVideoAds,
                              &VideoCaller::onCompleteFailed);
  rig.run(17.0);
  EXPECT_EQ(rig.callerRewards, 1);
  ASSERT_TRUE(rig.ads().rewardedReady());

  rig.ads().ShowWitchCallback(*rig.caller, &VideoCaller::OnCompleteVideoAds,
                              &VideoCaller::onCompleteFailed);
  rig.network->setMode(LocalAdMode::NoFill);  // the video after this one fails to load
  rig.world.scenes().loadScene(1);            // the caller goes with its scene
  // Drops the lines so far. The opening line of the video just shown is not among them, as it is
  // written only when frames run again.
  rig.newLines();
  rig.run(20.0);
  EXPECT_EQ(rig.callerRewards, 1);
  // The service's own handlers still write their lines, while the caller's "onCompleteFailed" is
  // missing although the load failed.
  EXPECT_EQ(rig.newLines(),
            (Lines{"HandleRewardedAdOpening event received",
                   "HandleRewardedAdRewarded event received for 1 coins",
                   "HandleRewardedAdFailedToLoad event received with message: No fill"}));
}

// The network may still raise events for a service that has gone (the World closing down).
TEST(AdmodController, EventsRaisedAfterTheServiceIsGoneReachNothing) {
  // The service is destroyed half a second into a video, when the reward and the close are still
  // to come. Neither may queue work for the main thread, write a line or ask for another ad.
  AdRig rig;
  rig.run(1.5);
  rig.ads().UserChoseToWatchAd();
  rig.run(0.5);
  rig.newLines();
  rig.world.destroy(rig.ads().object());
  rig.world.step(kFrame);
  EXPECT_EQ(rig.world.appServices().find<AdmodController>(), nullptr);
  // Called directly with a later time, so that the due events are raised here, between frames, and
  // the queue can be checked before a step would empty it.
  rig.network->settle(30.0);  // the reward and the close come now
  EXPECT_TRUE(rig.world.mainThread().empty());
  rig.run(1.0);
  EXPECT_TRUE(rig.newLines().empty());
  EXPECT_EQ(rig.network->counts().rewardedLoads, 1);
}

// Uses a bare World, since the rig would supply an SDK. The missing SDK is reported once, in the
// first frame, and the requests that follow must return without calling even the fail callback.
TEST(AdmodController, WithoutAnSdkItSaysSoAndEveryRequestDoesNothing) {
  engine::World world;
  AdmodController* ads = nullptr;
  world.scenes().registerScene(
      {0, "boot", [&](engine::World& w) {
         ads = &w.createObject("AdmodController").addComponent<AdmodController>();
       }});
  world.loadSceneNow(0);
  world.step(kFrame);
  EXPECT_EQ(world.log().lines(),
            Lines{"AdmodController: no ads SDK was given, so no ad will load or show"});
  Calls complete, fail;
  ads->ShowInterstitial();
  ads->ShowWitchCallback(complete.callback(), fail.callback());
  ads->CreateAndLoadRewardedAd();
  world.step(kFrame);
  EXPECT_FALSE(ads->rewardedReady());
  EXPECT_EQ(complete.count + fail.count, 0);
}

// The texts of the handlers that the local network never reaches (banner, leaving the
// application) and the reward amount's form.
TEST(AdmodController, HandlersWriteTheirExactLines) {
  // The handlers are called directly and no frame is run, so each must write its line during the
  // call itself. The sender is null throughout, so a handler that used it would break here.
  AdRig rig;
  AdmodController& a = rig.ads();
  const ads::EventArgs none;
  struct Case {
    std::function<void()> call;
    std::string line;
  };
  const Case cases[] = {
      {[&] { a.HandleOnAdLoaded(nullptr, none); }, "HandleAdLoaded event received"},
      {[&] { a.HandleOnAdFailedToLoad(nullptr, {"Network error"}); },
       "HandleFailedToReceiveAd event received with message: Network error"},
      {[&] { a.HandleOnAdOpened(nullptr, none); }, "HandleAdOpened event received"},
      {[&] { a.HandleOnAdClosed(nullptr, none); }, "HandleAdClosed event received"},
      {[&] { a.HandleOnAdLeavingApplication(nullptr, none); },
       "HandleAdLeavingApplication event received"},
      {[&] { a.HandleOnInterstitialAdLeavingApplication(nullptr, none); },
       "HandleAdLeavingApplication event received"},
      {[&] {
         a.HandleUserEarnedReward(nullptr, {"gems", 2.5});
       },
       "HandleRewardedAdRewarded event received for 2.5 gems"},
      {[&] {
         // A whole amount is written without decimals: 10.0 becomes "10", while 2.5 keeps its
         // fraction.
         a.HandleUserEarnedReward(nullptr, {"coins", 10.0});
       },
       "HandleRewardedAdRewarded event received for 10 coins"},
      {[&] {
         a.HandleUserEarnedReward(nullptr, {"", 0.125});
       },
       "HandleRewardedAdRewarded event received for 0.125 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    rig.newLines();
    c.call();
    EXPECT_EQ(rig.newLines(), Lines{c.line});
  }
}

// The same script twice gives the same log, line for line and frame for frame.
TEST(AdmodController, AHeadlessRunRepeatsExactly) {
  // Each call builds a fresh rig and notes every line with the number of the frame that wrote it.
  // The interstitial opens at 1.2 s; the rewarded request at 1.5 s is refused and calls fail; the
  // one at 7.5 s, once the screen is free, plays the same ad and calls complete. That accounts for
  // one of each.
  const auto script = [] {
    AdRig rig;
    std::vector<std::pair<std::int64_t, std::string>> heard;
    rig.world.log().addObserver(
        [&](const std::string& line) { heard.emplace_back(rig.world.time().frameCount(), line); });
    Calls complete, fail;
    rig.run(1.2);
    rig.ads().ShowInterstitial();
    rig.run(0.3);
    rig.ads().ShowWitchCallback(complete.callback(), fail.callback());  // over the interstitial
    rig.run(6.0);
    rig.ads().ShowWitchCallback(complete.callback(), fail.callback());
    rig.run(17.0);
    rig.ads().ShowInterstitial();
    rig.run(6.0);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(fail.count, 1);
    return heard;
  };
  const auto first = script();
  // Only the texts are spelled out here. The frame numbers are checked by comparing two runs, so a
  // change in the network's timings need not alter this list as long as the order holds.
  Lines texts;
  for (const auto& [frame, line] : first) texts.push_back(line);
  EXPECT_EQ(texts, (Lines{"HandleAdLoaded event received", "HandleRewardedAdLoaded event received",
                          "HandleAdOpened event received",
                          "HandleRewardedAdFailedToShow event received with message: "
                          "Another ad is showing",
                          "HandleAdLoaded event received", "HandleAdClosed event received",
                          "HandleRewardedAdOpening event received",
                          "HandleRewardedAdRewarded event received for 1 coins",
                          "HandleRewardedAdLoaded event received", "HandleAdOpened event received",
                          "HandleAdLoaded event received", "HandleAdClosed event received"}));
  // Compares the pairs, so a line that came one frame earlier or later would fail even with the
  // same text.
  EXPECT_EQ(script(), first);
}

}  // namespace
