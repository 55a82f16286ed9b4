#pragma once
// An ad network that runs inside the game, standing in for a real ads SDK: loads take time, fill
// can fail, shown ads last a while, and a rewarded ad pays out only when watched to its end. Like
// a real SDK it raises its events on a thread of its own.
//
// Time comes from a clock the owner passes (seconds). Headless runs pass the World's unscaled
// time and call settle(now) once per frame, before the frame's handed-over work runs: the worker
// then raises exactly the events due by `now`, and nothing in between, so which frame an event
// lands in never depends on thread timing. A window build passes a steady clock and sets
// freeRunning: the worker then reads the clock itself and raises events as they fall due.
//
//   LocalAdNetwork network([&world] { return world.time().unscaledTime(); });
//   world.beforeFrame = [&](engine::World& w) { network.settle(w.time().unscaledTime()); };

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/ads_sdk.h"
#include "services/local_ad_mode.h"

class LocalAdNetwork : public ads::AdsSdk {
 public:
  // Seconds on any scale that never runs backwards. Called on the thread that calls the
  // network, and with freeRunning on the worker too (then it must be safe to call from any thread).
  using Clock = std::function<double()>;

  struct Options {
    LocalAdMode mode = LocalAdMode::Fill;
    // How long a load takes; when empty, 1 s (8 s in the slow mode).
    std::optional<double> loadSeconds{};
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    // In the noreward mode the viewer closes a rewarded ad this long after it opened.
    double noRewardCloseSeconds = 5.0;
    // A shown ad closes by itself at its end (headless). When false, an ad that has run to its
    // end (and paid out, if rewarded) stays until closeShownAd(), as behind a close button.
    bool closeAtEnd = true;
    bool freeRunning = false;
    ads::Reward reward{"coins", 1.0};
  };

  // The full-screen ad on show, for a screen that draws it.
  struct ShownAd {
    ads::AdFormat format = ads::AdFormat::Interstitial;
    std::string adUnitId;
    double secondsLeft = 0.0;
    bool finished = false;  // ran to its end and waits for the viewer to close it
  };

  // What was asked of the network so far.
  struct Counts {
    int initializations = 0;
    int interstitialLoads = 0;
    int rewardedLoads = 0;
    int bannerLoads = 0;
    int shows = 0;  // ads that went on screen
  };

  explicit LocalAdNetwork(Clock clock);
  LocalAdNetwork(Clock clock, Options options);
  // Stops the worker; events still pending are never raised.
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void initialize(std::function<void(const ads::InitializationStatus&)> onComplete) override;
  std::shared_ptr<ads::InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<ads::RewardedAd> createRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<ads::BannerView> createBannerView(const std::string& adUnitId, ads::AdSize size,
                                                    ads::AdPosition position) override;

  // Hands `now` to the worker and returns once it has raised every event due by then.
  void settle(double now);

  // Applies to loads and shows asked for from now on.
  void setMode(LocalAdMode mode);
  LocalAdMode mode() const;

  std::optional<ShownAd> shownAd() const;
  // The viewer's close button or back key: closes the ad on show; a rewarded ad closed before its
  // end pays nothing.
  void closeShownAd();

  Counts counts() const;

  // Seconds since this call, from the steady clock: the clock of a window build.
  static Clock steadyClock();

 private:
  class Core;
  std::shared_ptr<Core> core_;
};
