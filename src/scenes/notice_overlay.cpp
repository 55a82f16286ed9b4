#include "scenes/notice_overlay.h"

#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "scenes/art.h"
#include "scenes/palette.h"
#include "scenes/ui_parts.h"
#include "ui/screen_notice.h"

namespace scenes {

ScreenNotice& buildNoticeOverlay(engine::World& w) {
  // The notice's creation step reads its parts, so they are all made before it runs.
  engine::World::ConstructionScope scope(w);
  engine::SceneObject& overlay = w.createObject("NoticeOverlay");
  overlay.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f)).sortingOrder =
      kNoticeSortingOrder;
  // Half the plate's size, in its shape, so the rounded ends stay round when drawn.
  static const auto plateArt =
      art::shadowedPanel("noticePlate", palette::kPanelDeep.withAlpha(0.92f), 300, 60, 26.0f,
                         palette::kPanelEdge, 2.0f, 4.0f);
  engine::SceneObject& panel =
      picture(w, "notice", overlay, {0.5f, 0.0f}, {0, 420}, {600, 120}, plateArt);
  auto& notice = overlay.addComponent<ScreenNotice>();
  notice.panel = &panel;
  notice.plate = panel.getComponent<engine::Image>();
  notice.text = &label(w, "text", panel, {0, 0}, {560, 100}, "", 46);
  overlay.dontDestroyOnLoad();
  return notice;
}

}  // namespace scenes
