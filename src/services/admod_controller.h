#pragma once
// The ad service: the one persistent front of the ads SDK. When its scene starts it initialises
// the SDK and loads an interstitial and a rewarded ad; it shows an interstitial on request, and a
// rewarded ad with a callback that fires once the viewer has earned the reward. Each ad event it
// hears is written to the debug log.
//
// The SDK raises its events on a thread of its own; every handler here, and both callbacks, run
// on the main thread: each event is handed over through the World's main-thread queue first.
//
// Give it the SDK and the deployment settings before its scene starts:
//   auto& ads = object.addComponent<AdmodController>();
//   ads.sdk = network;  ads.deployment = settings;

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "services/ads_sdk.h"
#include "services/deployment_settings.h"

class AdmodController : public engine::Component {
 public:
  static AdmodController* instance;

  std::string App_ID;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::InterstitialAd> interstitial;
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  std::function<void()> complete;
  std::function<void()> fail;

  // Configuration, set before the scene starts.
  std::shared_ptr<ads::AdsSdk> sdk;
  DeploymentSettings deployment;

  // Shows the interstitial if it is loaded and at once asks for the next one; else does nothing.
  void ShowInterstitial();
  // Keeps the pair (replacing the last one) and shows the rewarded ad if one is loaded; with none
  // loaded nothing is shown and neither callback is called: ask rewardedReady() first to tell
  // the player that no video is available right now.
  void ShowWitchCallback(std::function<void()> _complete, std::function<void()> _fail);
  // The same with operations of a caller component; they are not called once its object is gone.
  template <class Caller>
  void ShowWitchCallback(Caller& caller, void (Caller::*_complete)(), void (Caller::*_fail)()) {
    ShowWitchCallback(whileAlive(caller, _complete), whileAlive(caller, _fail));
  }
  void UserChoseToWatchAd();
  void CreateAndLoadRewardedAd();
  // A rewarded ad is loaded, so ShowWitchCallback would show one.
  bool rewardedReady() const;

  // Interstitial events.
  void HandleOnInterstitialAdLoaded(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnAdInterstitialFailedToLoad(const ads::Ad* sender,
                                          const ads::AdFailedToLoadEventArgs& args);
  void HandleOnInterstitialAdOpened(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnInterstitialAdClosed(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnInterstitialAdLeavingApplication(const ads::Ad* sender, const ads::EventArgs& args);

  // Rewarded events. A failed load or show calls `fail`, so the caller hears of it.
  void HandleRewardedAdLoaded(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleUserEarnedReward(const ads::Ad* sender, const ads::Reward& args);
  void HandleRewardedAdClosed(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleRewardedAdFailedToLoad(const ads::Ad* sender,
                                    const ads::AdFailedToLoadEventArgs& args);
  void HandleRewardedAdOpening(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleRewardedAdFailedToShow(const ads::Ad* sender, const ads::AdErrorEventArgs& args);

  // Banner events (no banner is requested).
  void HandleOnAdLoaded(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnAdFailedToLoad(const ads::Ad* sender, const ads::AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnAdClosed(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnAdLeavingApplication(const ads::Ad* sender, const ads::EventArgs& args);

  // Calls `method` on `caller` while the caller's object exists; afterwards nothing.
  template <class Caller>
  static std::function<void()> whileAlive(Caller& caller, void (Caller::*method)()) {
    if (!method) return {};
    return [world = &caller.world(), id = caller.object().id(), target = &caller, method] {
      if (world->find(id)) (target->*method)();
    };
  }

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  struct Handoff;
  template <class Args>
  using Handler = void (AdmodController::*)(const ads::Ad*, const Args&);

  void RequestInterstitial();
  void RequestBanner();
  // Subscribes `handler` to `event`; the SDK's thread only queues the call for the main thread.
  template <class Args>
  void attach(ads::AdEvent<Args>& event, const std::shared_ptr<ads::Ad>& ad, Handler<Args> handler);
  void callFail();

  std::shared_ptr<Handoff> handoff_;
};
