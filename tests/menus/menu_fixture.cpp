/*
 * Builds the world the menu tests run in, presses its buttons and gathers the analytics they send.
 * Setup creates the music player and registers the scenes but loads none, so a test can still
 * change the catalogue, the stored values or the ads first. Presses find a button by its bound
 * handler, and events pile up in one list.
 */
#include "menu_fixture.h"

#include "boot/boot_scene.h"
#include "exit/exit_scene.h"
#include "song_list/list_song_scene.h"

void MenuTest::SetUp() {
  engine::SceneObject& player = world.createObject("SoundManager");
  sound = &player.addComponent<SoundManager>();
  sound->dataSong = data;
  sound->music = &player.addComponent<engine::AudioSource>();
  sound->buttonClick =
      &world.createObject("buttonClick", &player).addComponent<engine::AudioSource>();

  world.scenes().registerScene({scenes::kBootScene, "Boot", scenes::buildBootScene});
  world.scenes().registerScene(
      {scenes::kListSongScene, scenes::kListSongSceneName, scenes::buildListSongScene});
  world.scenes().registerScene(
      {kRunScene, "Run", [](engine::World& w) { w.createObject("RunStandIn"); }});
  world.scenes().registerScene({scenes::kExitScene, "Exit", scenes::buildExitScene});

  // The sink captures this fixture, so TearDown has to clear it before the fixture is gone.
  SendEventFirebase::setSink([this](const AnalyticsEvent& e) { events.push_back(e); });
}

void MenuTest::installAds(LocalAdMode mode) {
  LocalAdNetwork::Options options;
  options.mode = mode;
  network =
      std::make_shared<LocalAdNetwork>([this] { return world.time().unscaledTime(); }, options);
  // Settles by the same unscaled clock the network was given, so stepping frames is what moves an
  // ad along.
  world.beforeFrame = [this](engine::World& w) { network->settle(w.time().unscaledTime()); };
  auto& ads = world.createObject("AdmodController").addComponent<AdmodController>();
  ads.sdk = network;
  ads.deployment = {"ca-app-pub-0000000000000000~0000000000", "banner-unit", "interstitial-unit",
                    "rewarded-unit", "https://pulserun.example/privacy"};
}

engine::Button& MenuTest::boundButton(const std::string& handler, std::optional<int> row) {
  auto buttons = engine::findButtonsBoundTo(world, handler, row);
  EXPECT_EQ(buttons.size(), 1u) << handler << (row ? " of row " + std::to_string(*row) : "");
  // The expectation above records a failure but does not stop; without a button there is no
  // reference to return.
  if (buttons.empty()) throw std::runtime_error("no button bound to " + handler);
  return *buttons.front();
}

void MenuTest::tap(const std::string& handler, std::optional<int> row) {
  auto buttons = engine::findButtonsBoundTo(world, handler, row);
  // A failure here leaves this helper, not the calling test, which goes on without the click.
  ASSERT_FALSE(buttons.empty()) << handler << (row ? " of row " + std::to_string(*row) : "");
  buttons.front()->click();
}

std::vector<std::string> MenuTest::buttonClicks() const {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : events)
    if (e.name == "button_click" && e.value) out.push_back(*e.value);
  return out;
}
