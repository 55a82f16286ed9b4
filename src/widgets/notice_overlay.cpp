#include "widgets/notice_overlay.h"

#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "widgets/screen_notice.h"

namespace scenes {

ScreenNotice& buildNoticeOverlay(engine::World& w) {
  // The notice's creation step reads its parts, so they are all made before it runs.
  engine::World::ConstructionScope scope(w);
  engine::SceneObject& overlay = w.createObject("NoticeOverlay");
  overlay.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f)).sortingOrder =
      kNoticeSortingOrder;
  // Half the plate's size, in its shape, so the rounded ends stay round when drawn. Darker than
  // any menu panel and edged in the accent, so it reads over every screen.
  static const auto plateArt = art::shadowedPanel("noticePlate", palette::kShade, 330, 68, 30.0f,
                                                  palette::kAccent, 2.5f, 5.0f);
  engine::SceneObject& panel =
      picture(w, "notice", overlay, {0.5f, 0.0f}, {0, 420}, {660, 136}, plateArt);
  auto& notice = overlay.addComponent<ScreenNotice>();
  notice.panel = &panel;
  notice.plate = panel.getComponent<engine::Image>();
  notice.text = &label(w, "text", panel, {0, 2}, {600, 110}, "", 54);
  overlay.dontDestroyOnLoad();
  return notice;
}

}  // namespace scenes
