/*
 * Bridges the ads SDK and the game: requests ads, shows them, and reports what happens to them.
 * Each request makes a fresh ad, subscribes the handlers through attach() and only then loads it.
 * An event raised on the SDK's thread is posted to the World's main-thread queue, and the member
 * handler runs from there. The shared Handoff carries that crossing and outlives the controller,
 * which clears its pointer there on destruction. onCreate must have built the Handoff before
 * onStart or a request has any effect.
 */
#include "services/admod_controller.h"

#include <array>
#include <charconv>
#include <mutex>
#include <utility>

#include "engine/debug_log.h"
#include "engine/game_events.h"
#include "engine/main_thread_queue.h"

// Shared by the controller and every handler it subscribed. The SDK's thread posts through it;
// it goes quiet when the controller goes, so an event raised later reaches nothing.
struct AdmodController::Handoff {
  // Guards `controller` between the SDK's thread, which reads it, and the main thread, which
  // clears it in onDestroy.
  std::mutex mutex;
  AdmodController* controller = nullptr;  // written on the main thread, under the mutex
  // Set once in onCreate, and used only after `controller` was found non-null under the mutex.
  engine::MainThreadQueue* queue = nullptr;
};

namespace {

// The amount as a plain decimal number: 1 as "1", 2.5 as "2.5".
std::string decimal(double value) {
  // Fixed notation can be long: the largest double has 309 digits before the point, and the
  // tiniest ones need over 320 characters, so 400 holds any finite value.
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return std::to_string(value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

// Handoff is complete only in this file, so the template is defined here beside its callers.
template <class Args>
void AdmodController::attach(ads::AdEvent<Args>& event, const std::shared_ptr<ads::Ad>& ad,
                             Handler<Args> handler) {
  // The ad owns the event and the event owns this lambda, so a shared pointer to the ad captured
  // here would form a cycle and the ad would never be freed. The handoff is captured shared
  // instead of `this`, because the event may be raised after the controller has gone.
  event += [handoff = handoff_, weakAd = std::weak_ptr<ads::Ad>(ad), handler](const ads::Ad*,
                                                                              const Args& args) {
    // Held across both the check and the post, so onDestroy has to wait for a post in progress,
    // and an event raised after it posts nothing.
    std::lock_guard lock(handoff->mutex);
    if (!handoff->controller) return;
    // The sender stays alive until the main thread has heard of it.
    handoff->queue->post([handoff, sender = weakAd.lock(), handler, args] {
      // Checked again because the controller may be destroyed between the post and this call. No
      // lock is needed: this runs on the main thread, the only one that writes the pointer.
      if (AdmodController* c = handoff->controller) (c->*handler)(sender.get(), args);
    });
  };
}

void AdmodController::onCreate() {
  if (world().appServices().find<AdmodController>()) {
    // The service of an earlier scene stays; this copy goes with everything it would hold.
    world().destroy(object());
    // Leaves handoff_ null, which is how onStart, onDestroy and the request methods recognise the
    // surplus copy.
    return;
  }
  world().appServices().provide(*this);
  object().dontDestroyOnLoad();
  handoff_ = std::make_shared<Handoff>();
  handoff_->controller = this;
  handoff_->queue = &world().mainThread();
}

void AdmodController::onStart() {
  if (!handoff_) return;
  // Set before the SDK check, so applicationId() answers even when no SDK was given.
  applicationId_ = deployment.adsAppId;
  if (!sdk) {
    log().write("AdmodController: no ads SDK was given, so no ad will load or show");
    return;
  }
  // Nothing waits for the initialisation; its status is of no use to the game.
  sdk->initialize([](const ads::InitializationStatus&) {});
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void AdmodController::onDestroy() {
  // Calls already queued stay in the queue, but find a null controller and do nothing.
  if (handoff_) {
    std::lock_guard lock(handoff_->mutex);
    handoff_->controller = nullptr;
  }
  world().appServices().withdraw(*this);
}

// ---- requests ------------------------------------------------------------------------------

void AdmodController::RequestBanner() {
  if (!sdk || !handoff_) return;
  banner_ =
      sdk->createBannerView(deployment.bannerAdUnitId, ads::AdSize::Banner(), ads::AdPosition::Top);
  attach(banner_->onAdLoaded, banner_, &AdmodController::HandleOnAdLoaded);
  attach(banner_->onAdFailedToLoad, banner_, &AdmodController::HandleOnAdFailedToLoad);
  attach(banner_->onAdOpening, banner_, &AdmodController::HandleOnAdOpened);
  attach(banner_->onAdClosed, banner_, &AdmodController::HandleOnAdClosed);
  attach(banner_->onAdLeavingApplication, banner_, &AdmodController::HandleOnAdLeavingApplication);
  banner_->loadAd(ads::AdRequest{});
}

void AdmodController::RequestInterstitial() {
  if (!sdk || !handoff_) return;
  // Replaces only the controller's handle. An earlier ad that is still on screen keeps its own
  // subscriptions, so its closing is still heard.
  interstitial_ = sdk->createInterstitialAd(deployment.interstitialAdUnitId);
  attach(interstitial_->onAdLoaded, interstitial_, &AdmodController::HandleOnInterstitialAdLoaded);
  attach(interstitial_->onAdFailedToLoad, interstitial_,
         &AdmodController::HandleOnAdInterstitialFailedToLoad);
  attach(interstitial_->onAdOpening, interstitial_, &AdmodController::HandleOnInterstitialAdOpened);
  attach(interstitial_->onAdClosed, interstitial_, &AdmodController::HandleOnInterstitialAdClosed);
  attach(interstitial_->onAdLeavingApplication, interstitial_,
         &AdmodController::HandleOnInterstitialAdLeavingApplication);
  // Loaded last, after every handler is attached, since the answer may come on another thread at
  // any moment.
  interstitial_->loadAd(ads::AdRequest{});
}

void AdmodController::CreateAndLoadRewardedAd() {
  if (!sdk || !handoff_) return;
  rewardedAd_ = sdk->createRewardedAd(deployment.rewardedAdUnitId);
  attach(rewardedAd_->onAdLoaded, rewardedAd_, &AdmodController::HandleRewardedAdLoaded);
  attach(rewardedAd_->onUserEarnedReward, rewardedAd_, &AdmodController::HandleUserEarnedReward);
  attach(rewardedAd_->onAdClosed, rewardedAd_, &AdmodController::HandleRewardedAdClosed);
  // The failure handlers too, so that a caller hears through its failure callback when no video
  // comes.
  attach(rewardedAd_->onAdFailedToLoad, rewardedAd_,
         &AdmodController::HandleRewardedAdFailedToLoad);
  attach(rewardedAd_->onAdOpening, rewardedAd_, &AdmodController::HandleRewardedAdOpening);
  attach(rewardedAd_->onAdFailedToShow, rewardedAd_,
         &AdmodController::HandleRewardedAdFailedToShow);
  rewardedAd_->loadAd(ads::AdRequest{});
}

// ---- what callers ask ----------------------------------------------------------------------

void AdmodController::ShowInterstitial() {
  // Each ad serves one show. A second call made before the replacement has loaded finds isLoaded()
  // false and does nothing.
  if (interstitial_ && interstitial_->isLoaded()) {
    interstitial_->show();
    RequestInterstitial();
  }
}

void AdmodController::ShowWitchCallback(std::function<void()> onReward,
                                        std::function<void()> onFailure) {
  // Stored before the ad is shown, so the events of this show find the new pair. Either function
  // may be empty; it is then skipped when its turn comes.
  onReward_ = std::move(onReward);
  onFailure_ = std::move(onFailure);
  UserChoseToWatchAd();
}

void AdmodController::UserChoseToWatchAd() {
  if (rewardedAd_ && rewardedAd_->isLoaded()) rewardedAd_->show();
}

bool AdmodController::rewardedReady() const {
  // False before the first request, while a load is running, after a failed load and once the ad
  // has been shown.
  return rewardedAd_ && rewardedAd_->isLoaded();
}

// ---- handlers (main thread) ----------------------------------------------------------------

namespace {

// For whoever watches the run (the simulator's event stream): which ad did what.
void reportAd(engine::GameEvents& events, const char* placement, const char* event) {
  // The placement matters here: banner and interstitial handlers write identical log lines, so
  // only this report tells them apart.
  events.report("ad", {{"placement", engine::event::text(placement)},
                       {"ad_event", engine::event::text(event)}});
}

}  // namespace

void AdmodController::HandleOnInterstitialAdLoaded(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "interstitial", "loaded");
  log().write("HandleAdLoaded event received");
}

void AdmodController::HandleOnAdInterstitialFailedToLoad(const ads::Ad*,
                                                         const ads::AdFailedToLoadEventArgs& args) {
  reportAd(events(), "interstitial", "failed_to_load");
  log().write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmodController::HandleOnInterstitialAdOpened(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "interstitial", "opened");
  log().write("HandleAdOpened event received");
}

void AdmodController::HandleOnInterstitialAdClosed(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "interstitial", "closed");
  log().write("HandleAdClosed event received");
}

void AdmodController::HandleOnInterstitialAdLeavingApplication(const ads::Ad*,
                                                               const ads::EventArgs&) {
  reportAd(events(), "interstitial", "leaving_application");
  log().write("HandleAdLeavingApplication event received");
}

void AdmodController::HandleRewardedAdLoaded(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "rewarded", "loaded");
  log().write("HandleRewardedAdLoaded event received");
}

void AdmodController::HandleUserEarnedReward(const ads::Ad*, const ads::Reward& args) {
  reportAd(events(), "rewarded", "rewarded");
  // An amount of 10 with type "coins" is logged as "10 coins", where std::to_string would give
  // "10.000000 coins".
  log().write("HandleRewardedAdRewarded event received for " + decimal(args.amount) + " " +
              args.type);
  // A copy: the callback may ask for the next video, which replaces the stored pair.
  if (auto callback = onReward_) callback();
}

void AdmodController::HandleRewardedAdClosed(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "rewarded", "closed");
  // A shown ad is spent, so the next is prepared as soon as this one closes. Replacing rewardedAd_
  // here is harmless to the sender, which the queued call still holds. Closing calls neither
  // callback itself.
  CreateAndLoadRewardedAd();
}

void AdmodController::HandleRewardedAdFailedToLoad(const ads::Ad*,
                                                   const ads::AdFailedToLoadEventArgs& args) {
  reportAd(events(), "rewarded", "failed_to_load");
  log().write("HandleRewardedAdFailedToLoad event received with message: " + args.message);
  // Loads also start without a caller, from onStart and after each close, so the callback may
  // still be empty here; callFailure() then does nothing.
  callFailure();
}

void AdmodController::HandleRewardedAdOpening(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "rewarded", "opening");
  log().write("HandleRewardedAdOpening event received");
}

void AdmodController::HandleRewardedAdFailedToShow(const ads::Ad*,
                                                   const ads::AdErrorEventArgs& args) {
  reportAd(events(), "rewarded", "failed_to_show");
  log().write("HandleRewardedAdFailedToShow event received with message: " + args.message);
  callFailure();
}

void AdmodController::callFailure() {
  // Runs a copy, because the callback may call ShowWitchCallback, which would overwrite onFailure_
  // while it is executing.
  if (auto callback = onFailure_) callback();
}

void AdmodController::HandleOnAdLoaded(const ads::Ad*, const ads::EventArgs&) {
  // Like the other banner handlers, this only reports and logs; no controller state changes.
  reportAd(events(), "banner", "loaded");
  log().write("HandleAdLoaded event received");
}

void AdmodController::HandleOnAdFailedToLoad(const ads::Ad*,
                                             const ads::AdFailedToLoadEventArgs& args) {
  reportAd(events(), "banner", "failed_to_load");
  log().write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmodController::HandleOnAdOpened(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "banner", "opened");
  log().write("HandleAdOpened event received");
}

void AdmodController::HandleOnAdClosed(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "banner", "closed");
  log().write("HandleAdClosed event received");
}

void AdmodController::HandleOnAdLeavingApplication(const ads::Ad*, const ads::EventArgs&) {
  reportAd(events(), "banner", "leaving_application");
  log().write("HandleAdLeavingApplication event received");
}
