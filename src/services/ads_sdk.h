#pragma once
// The ads SDK as the game sees it: initialisation, an ad request, and interstitial, rewarded and
// banner ads with their events. The game links no real SDK; LocalAdNetwork implements this
// interface (a phone build would wrap the vendor's SDK behind the same one).
//
// An implementation may raise events on any thread; whoever handles them hands the work over to
// the thread that owns the game state.

#include <functional>
#include <memory>
#include <string>

#include "services/ad_event.h"

namespace ads {

struct InitializationStatus {
  bool ready = false;
  std::string description;
};

// A request for an ad. The game asks for no targeting, keywords or extras, so it carries nothing.
struct AdRequest {};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;
};
struct AdErrorEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0.0;
};

enum class AdFormat { Interstitial, Rewarded, Banner };

struct AdSize {
  int width = 0;
  int height = 0;
  // The SDK's standard banner: 320 x 50 density-independent pixels.
  static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// What every ad has: the unit it was made for.
class Ad {
 public:
  virtual ~Ad() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual AdFormat format() const = 0;
};

class InterstitialAd : public Ad {
 public:
  AdFormat format() const override { return AdFormat::Interstitial; }

  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  AdEvent<EventArgs> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<EventArgs> onAdOpening;
  AdEvent<EventArgs> onAdClosed;
  AdEvent<EventArgs> onAdLeavingApplication;
};

class RewardedAd : public Ad {
 public:
  AdFormat format() const override { return AdFormat::Rewarded; }

  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows the ad; an ad that is not loaded raises onAdFailedToShow and shows nothing.
  virtual void show() = 0;

  AdEvent<EventArgs> onAdLoaded;
  AdEvent<Reward> onUserEarnedReward;
  AdEvent<EventArgs> onAdClosed;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<EventArgs> onAdOpening;
  AdEvent<AdErrorEventArgs> onAdFailedToShow;
};

class BannerView : public Ad {
 public:
  AdFormat format() const override { return AdFormat::Banner; }

  virtual void loadAd(const AdRequest& request) = 0;

  AdEvent<EventArgs> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<EventArgs> onAdOpening;
  AdEvent<EventArgs> onAdClosed;
  AdEvent<EventArgs> onAdLeavingApplication;
};

// The SDK's entry point. Ads are shared: the SDK keeps an ad alive while it still has events to
// raise for it, even after the game has dropped its handle.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
};

}  // namespace ads
