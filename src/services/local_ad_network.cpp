#include "services/local_ad_network.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// Everything mutable lives in the Core, under one mutex: the main thread asks (load, show,
// close, settle) and the worker answers by raising events, never while holding the mutex, so a
// handler may call back into the network.
class LocalAdNetwork::Core : public std::enable_shared_from_this<Core> {
 public:
  // Per ad, guarded by the core's mutex.
  struct AdState {
    bool loaded = false;
    std::uint64_t loadGeneration = 0;  // a newer load makes an older one's result void
  };

  template <class Self, class Interface, int Counts::*kLoads>
  class NetworkAd;
  template <class Self, class Interface, int Counts::*kLoads>
  class FullScreenAd;
  class Interstitial;
  class Rewarded;
  class Banner;

  Core(Clock clock, Options options) : clock_(std::move(clock)), options_(std::move(options)) {
    mode_ = options_.mode;
    worker_ = std::thread([this] { run(); });
  }
  ~Core() { stop(); }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    settled_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void initialize(std::function<void(const ads::InitializationStatus&)> onComplete) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++counts_.initializations;
    scheduleLocked(clock_(), [onComplete = std::move(onComplete)] {
      if (onComplete) onComplete({true, "local ad network"});
    });
  }

  // Loaded or failed to load after the load time, as the mode at the request says.
  template <class AdT>
  void load(const std::shared_ptr<AdT>& ad, int Counts::*counter) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++(counts_.*counter);
    const std::uint64_t generation = ++ad->state.loadGeneration;
    ad->state.loaded = false;
    const bool fill = mode_ != LocalAdMode::NoFill;
    scheduleLocked(clock_() + loadSecondsLocked(), [this, ad, generation, fill] {
      {
        std::lock_guard inner(mutex_);
        if (ad->state.loadGeneration != generation) return;
        ad->state.loaded = fill;
      }
      if (fill)
        ad->onAdLoaded.raise(ad.get(), {});
      else
        ad->onAdFailedToLoad.raise(ad.get(), {"No fill"});
    });
  }

  bool isLoaded(const AdState& state) const {
    std::lock_guard lock(mutex_);
    return state.loaded;
  }

  void show(const std::shared_ptr<Interstitial>& ad);
  void show(const std::shared_ptr<Rewarded>& ad);

  void closeShownAd() {
    std::lock_guard lock(mutex_);
    if (stopped_ || !showing_) return;
    auto closed = std::move(showing_->raiseClosed);
    showing_.reset();
    scheduleLocked(clock_(), std::move(closed));
  }

  std::optional<ShownAd> shownAd() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    return ShownAd{showing_->format, showing_->adUnitId, std::max(0.0, showing_->endsAt - clock_()),
                   showing_->finished};
  }

  void settle(double now) {
    std::unique_lock lock(mutex_);
    // A handler cannot wait for the worker it runs on.
    if (stopped_ || std::this_thread::get_id() == worker_.get_id()) return;
    settledTo_ = std::max(settledTo_, now);
    // Nothing due: the worker would only say so. Skipping the hand-shake keeps a headless frame
    // cheap (most frames have no ad event), and the worker never moves between settles.
    if (!options_.freeRunning && (pending_.empty() || pending_.begin()->first.first > now)) return;
    const std::uint64_t ticket = ++settleRequested_;
    wake_.notify_all();
    settled_.wait(lock, [&] { return stopped_ || settleDone_ >= ticket; });
  }

  void setMode(LocalAdMode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  LocalAdMode mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
  }
  Counts counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  struct Showing {
    ads::AdFormat format;
    std::string adUnitId;
    double endsAt;
    std::uint64_t token;  // tells this show's scheduled end from a later show's
    bool finished;
    std::function<void()> raiseClosed;
  };

  double loadSecondsLocked() const {
    if (options_.loadSeconds) return std::max(0.0, *options_.loadSeconds);
    return mode_ == LocalAdMode::Slow ? 8.0 : 1.0;
  }

  void scheduleLocked(double due, std::function<void()> action) {
    pending_.emplace(std::make_pair(due, nextOrder_++), std::move(action));
    wake_.notify_all();
  }

  // Puts an ad on screen; returns this show's token.
  std::uint64_t openLocked(ads::AdFormat format, const std::string& adUnitId, double now,
                           double length, std::function<void()> raiseOpening,
                           std::function<void()> raiseClosed) {
    ++counts_.shows;
    const std::uint64_t token = ++showToken_;
    showing_ = Showing{format, adUnitId, now + length, token, false, std::move(raiseClosed)};
    scheduleLocked(now, std::move(raiseOpening));
    return token;
  }

  // The show `token` has run to its end: pay out, then close (or wait for the viewer).
  void finishShow(std::uint64_t token, const std::function<void()>& payOut) {
    std::function<void()> closed;
    {
      std::lock_guard lock(mutex_);
      if (!showing_ || showing_->token != token) return;  // closed early
      if (options_.closeAtEnd) {
        closed = std::move(showing_->raiseClosed);
        showing_.reset();
      } else {
        showing_->finished = true;
      }
    }
    if (payOut) payOut();
    if (closed) closed();
  }

  // The viewer closes the show `token` before its end (the noreward mode).
  void viewerCloses(std::uint64_t token) {
    std::function<void()> closed;
    {
      std::lock_guard lock(mutex_);
      if (!showing_ || showing_->token != token) return;
      closed = std::move(showing_->raiseClosed);
      showing_.reset();
    }
    closed();
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
      // Without a clock of its own the worker moves only while a settle() waits for it, so
      // events raise in the same order relative to the frames on every run.
      const bool settling = settleDone_ != settleRequested_;
      double limit = -std::numeric_limits<double>::infinity();
      if (settling) limit = settledTo_;
      if (options_.freeRunning) limit = std::max(limit, clock_());
      if (!pending_.empty() && pending_.begin()->first.first <= limit) {
        auto node = pending_.extract(pending_.begin());
        lock.unlock();
        if (node.mapped()) node.mapped()();
        node = {};  // the action's captures go before the lock is taken again
        lock.lock();
        continue;
      }
      if (settling) {
        settleDone_ = settleRequested_;
        settled_.notify_all();
        continue;
      }
      if (options_.freeRunning && !pending_.empty()) {
        const double wait = std::clamp(pending_.begin()->first.first - clock_(), 0.0, 0.25);
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
      } else {
        wake_.wait(lock);
      }
    }
    settled_.notify_all();
  }

  const Clock clock_;
  const Options options_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the worker: new work, a settle, or stop
  std::condition_variable settled_;  // settle(): the worker has caught up
  bool stopped_ = false;
  LocalAdMode mode_ = LocalAdMode::Fill;
  Counts counts_;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> pending_;  // by due, then order
  std::uint64_t nextOrder_ = 0;
  std::optional<Showing> showing_;
  std::uint64_t showToken_ = 0;
  double settledTo_ = -std::numeric_limits<double>::infinity();
  std::uint64_t settleRequested_ = 0;
  std::uint64_t settleDone_ = 0;
  std::thread worker_;
};

// What every ad of the network shares: the unit it was made for, its load state, and a load
// asked of the core (counted under `kLoads`). Each answers nothing once the network is gone.
template <class Self, class Interface, int LocalAdNetwork::Counts::*kLoads>
class LocalAdNetwork::Core::NetworkAd : public Interface,
                                        public std::enable_shared_from_this<Self> {
 public:
  NetworkAd(std::weak_ptr<Core> core, std::string adUnitId)
      : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

  const std::string& adUnitId() const override { return adUnitId_; }
  void loadAd(const ads::AdRequest&) override {
    if (auto core = core_.lock()) core->load(this->shared_from_this(), kLoads);
  }

  AdState state;

 protected:
  std::weak_ptr<Core> core_;

 private:
  std::string adUnitId_;
};

// An ad that shows over the whole screen once loaded.
template <class Self, class Interface, int LocalAdNetwork::Counts::*kLoads>
class LocalAdNetwork::Core::FullScreenAd : public NetworkAd<Self, Interface, kLoads> {
 public:
  using NetworkAd<Self, Interface, kLoads>::NetworkAd;

  bool isLoaded() const override {
    auto core = this->core_.lock();
    return core && core->isLoaded(this->state);
  }
  void show() override {
    if (auto core = this->core_.lock()) core->show(this->shared_from_this());
  }
};

class LocalAdNetwork::Core::Interstitial
    : public FullScreenAd<Interstitial, ads::InterstitialAd, &Counts::interstitialLoads> {
 public:
  using FullScreenAd::FullScreenAd;
};

class LocalAdNetwork::Core::Rewarded
    : public FullScreenAd<Rewarded, ads::RewardedAd, &Counts::rewardedLoads> {
 public:
  using FullScreenAd::FullScreenAd;
};

// A banner loads like the other ads; the local network draws nothing, so it never opens.
class LocalAdNetwork::Core::Banner
    : public NetworkAd<Banner, ads::BannerView, &Counts::bannerLoads> {
 public:
  using NetworkAd::NetworkAd;
};

void LocalAdNetwork::Core::show(const std::shared_ptr<Interstitial>& ad) {
  std::lock_guard lock(mutex_);
  // Like a real SDK, an interstitial that cannot show raises nothing.
  if (stopped_ || !ad->state.loaded || showing_) return;
  ad->state.loaded = false;
  const double now = clock_();
  const std::uint64_t token = openLocked(
      ads::AdFormat::Interstitial, ad->adUnitId(), now, options_.interstitialSeconds,
      [ad] { ad->onAdOpening.raise(ad.get(), {}); }, [ad] { ad->onAdClosed.raise(ad.get(), {}); });
  scheduleLocked(now + options_.interstitialSeconds, [this, token] { finishShow(token, nullptr); });
}

void LocalAdNetwork::Core::show(const std::shared_ptr<Rewarded>& ad) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  const double now = clock_();
  if (!ad->state.loaded || showing_) {
    std::string message = !ad->state.loaded ? "The ad is not loaded" : "Another ad is showing";
    scheduleLocked(now, [ad, message] { ad->onAdFailedToShow.raise(ad.get(), {message}); });
    return;
  }
  ad->state.loaded = false;
  const double length = options_.rewardedSeconds;
  const std::uint64_t token = openLocked(
      ads::AdFormat::Rewarded, ad->adUnitId(), now, length,
      [ad] { ad->onAdOpening.raise(ad.get(), {}); }, [ad] { ad->onAdClosed.raise(ad.get(), {}); });
  if (mode_ == LocalAdMode::NoReward) {
    const double closeAt = std::min(options_.noRewardCloseSeconds, length);
    scheduleLocked(now + closeAt, [this, token] { viewerCloses(token); });
  } else {
    scheduleLocked(now + length, [this, token, ad, reward = options_.reward] {
      finishShow(token, [&] { ad->onUserEarnedReward.raise(ad.get(), reward); });
    });
  }
}

// ---- the network ---------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(Clock clock) : LocalAdNetwork(std::move(clock), Options{}) {}

LocalAdNetwork::LocalAdNetwork(Clock clock, Options options)
    : core_(std::make_shared<Core>(std::move(clock), std::move(options))) {}

LocalAdNetwork::~LocalAdNetwork() {
  core_->stop();
}

void LocalAdNetwork::initialize(std::function<void(const ads::InitializationStatus&)> onComplete) {
  core_->initialize(std::move(onComplete));
}

std::shared_ptr<ads::InterstitialAd> LocalAdNetwork::createInterstitialAd(
    const std::string& adUnitId) {
  return std::make_shared<Core::Interstitial>(core_, adUnitId);
}

std::shared_ptr<ads::RewardedAd> LocalAdNetwork::createRewardedAd(const std::string& adUnitId) {
  return std::make_shared<Core::Rewarded>(core_, adUnitId);
}

std::shared_ptr<ads::BannerView> LocalAdNetwork::createBannerView(const std::string& adUnitId,
                                                                  ads::AdSize, ads::AdPosition) {
  return std::make_shared<Core::Banner>(core_, adUnitId);
}

void LocalAdNetwork::settle(double now) {
  core_->settle(now);
}

void LocalAdNetwork::setMode(LocalAdMode mode) {
  core_->setMode(mode);
}

LocalAdMode LocalAdNetwork::mode() const {
  return core_->mode();
}

std::optional<LocalAdNetwork::ShownAd> LocalAdNetwork::shownAd() const {
  return core_->shownAd();
}

void LocalAdNetwork::closeShownAd() {
  core_->closeShownAd();
}

LocalAdNetwork::Counts LocalAdNetwork::counts() const {
  return core_->counts();
}

LocalAdNetwork::Clock LocalAdNetwork::steadyClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
}
