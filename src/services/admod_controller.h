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
// It offers itself to its World's services; scene builders fetch it there and hand it to the
// parts that show ads. A second one made in the same World finds the first already offered and
// removes its own object, touching nothing.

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
  // Configuration, set before the scene starts.
  std::shared_ptr<ads::AdsSdk> sdk;
  DeploymentSettings deployment;

  // Shows the interstitial if it is loaded and at once asks for the next one; else does nothing.
  void ShowInterstitial();
  // Keeps the pair (replacing the last one) and shows the rewarded ad if one is loaded; with none
  // loaded nothing is shown and neither callback is called: ask rewardedReady() first to tell
  // the player that no video is available right now.
  void ShowWitchCallback(std::function<void()> onReward, std::function<void()> onFailure);
  // The same with operations of a caller component; they are not called once its object is gone.
  template <class Caller>
  void ShowWitchCallback(Caller& caller, void (Caller::*onReward)(), void (Caller::*onFailure)()) {
    ShowWitchCallback(whileAlive(caller, onReward), whileAlive(caller, onFailure));
  }
  void UserChoseToWatchAd();
  void CreateAndLoadRewardedAd();
  // A rewarded ad is loaded, so ShowWitchCallback would show one.
  bool rewardedReady() const;

  // The SDK's application identifier, from the deployment once the service has started.
  const std::string& applicationId() const { return applicationId_; }
  // The newest ad of each kind (each request replaces it); none before the first request.
  const std::shared_ptr<ads::BannerView>& banner() const { return banner_; }
  const std::shared_ptr<ads::InterstitialAd>& interstitial() const { return interstitial_; }
  const std::shared_ptr<ads::RewardedAd>& rewardedAd() const { return rewardedAd_; }

  // Interstitial events.
  void HandleOnInterstitialAdLoaded(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnAdInterstitialFailedToLoad(const ads::Ad* sender,
                                          const ads::AdFailedToLoadEventArgs& args);
  void HandleOnInterstitialAdOpened(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnInterstitialAdClosed(const ads::Ad* sender, const ads::EventArgs& args);
  void HandleOnInterstitialAdLeavingApplication(const ads::Ad* sender, const ads::EventArgs& args);

  // Rewarded events. A failed load or show calls the failure callback, so the caller hears of it.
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
  void callFailure();

  std::string applicationId_;
  std::shared_ptr<ads::BannerView> banner_;
  std::shared_ptr<ads::InterstitialAd> interstitial_;
  std::shared_ptr<ads::RewardedAd> rewardedAd_;
  // The pair of the latest rewarded request, kept until the next replaces it.
  std::function<void()> onReward_;
  std::function<void()> onFailure_;
  // Only the service that is offered has one: a second copy, about to go, never does.
  std::shared_ptr<Handoff> handoff_;
};
