#pragma once
// The ad service over a network that runs free on its own thread, as the threading tests use
// it: a World whose boot scene holds the AdmodController (and whatever `more` adds to its
// object), loaded, and a count of the log lines written off the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/world.h"
#include "services/admod_controller.h"
#include "services/local_ad_network.h"

class AdsOnThreads {
 public:
  explicit AdsOnThreads(std::shared_ptr<LocalAdNetwork> network,
                        std::function<void(engine::SceneObject&)> more = {})
      : network(std::move(network)) {
    world.scenes().registerScene({0, "boot", [this, more](engine::World& w) {
                                    auto& o = w.createObject("AdmodController");
                                    o.addComponent<AdmodController>().sdk = this->network;
                                    if (more) more(o);
                                  }});
    world.log().addObserver([this](const std::string&) {
      if (std::this_thread::get_id() != mainThread) ++linesOffMain;
    });
    world.loadSceneNow(0);
  }
  AdmodController& controller() { return *world.appServices().find<AdmodController>(); }

  engine::World world;
  std::shared_ptr<LocalAdNetwork> network;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> linesOffMain{0};
};
