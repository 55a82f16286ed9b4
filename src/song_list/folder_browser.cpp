/*
 * Shows one folder at a time as a scrolled list and gathers paths for the import panel. enter
 * reads a folder into listing_ and sizes the content; placeRows then lays the pool over the part
 * in view, and runs again each frame while the screen is open, so it follows the scroll position.
 * Taps and keys meet in activate, which walks into a folder or toggles a pick. List rows, focus_
 * and Row::entry share one numbering: the way up, if there is one, is row 0, and a focus_ of
 * rowCount() stands for IMPORT.
 */
#include "song_list/folder_browser.h"

#include <algorithm>
#include <cmath>

#include "engine/debug_log.h"
#include "engine/frame_time.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "song_list/short_text.h"
#include "song_list/song_import_panel.h"

namespace {

void setShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->setActive(shown);
}

float heightOf(engine::SceneObject* object) {
  auto* rect = object ? object->getComponent<engine::UiRect>() : nullptr;
  return rect ? rect->size().y : 0.0f;
}

}  // namespace

void FolderBrowser::onCreate() {
  // The handlers keep a pointer to their pool row, so the pool must not be resized after this.
  // They read `entry` at the time of the tap, which lets one binding serve whichever list row the
  // slot then shows.
  for (std::size_t slot = 0; slot < pool.size(); ++slot) {
    Row* row = &pool[slot];
    if (row->card)
      row->card->onClick.add("btnBrowseRowClick", [this, row] {
        if (row->entry >= 0) activate(row->entry);
      });
    if (row->pick)
      row->pick->onClick.add("btnBrowsePickClick", [this, row] {
        if (row->entry >= 0) togglePick(row->entry);
      });
  }
  setShown(overlay, false);
}

void FolderBrowser::open(const std::filesystem::path& folder) {
  open_ = true;
  // Picks are cleared here and not in enter, so they add up across folders while the screen stays
  // open.
  picked_.clear();
  setShown(overlay, true);
  enter(folder);
}

void FolderBrowser::close() {
  // Noted only when the screen was open, so a close that changes nothing does not claim this
  // frame's keys in tookTheKeys.
  if (open_) closedOnFrame_ = time().frameCount();
  open_ = false;
  setShown(overlay, false);
}

bool FolderBrowser::tookTheKeys() const {
  return open_ || closedOnFrame_ == time().frameCount();
}

void FolderBrowser::enter(const std::filesystem::path& folder) {
  // `folder` may refer to a path inside the old listing, as it does when activate calls, so
  // nothing below reads it after this assignment.
  listing_ = listFolder(folder);
  if (!listing_.error.empty()) log().write("FolderBrowser: " + listing_.error);
  focus_ = 0;
  for (Row& row : pool) row.entry = -1;  // every row shows another entry now
  if (folderText) folderText->text = ellipsizedFront(listing_.folder.string(), kPathLetters);
  if (emptyText) {
    emptyText->text =
        !listing_.error.empty() ? "This folder cannot be read" : "No music or folders here";
    setShown(&emptyText->object(), listing_.entries.empty());
  }
  // At least as high as the view, so a short list hangs from its top.
  if (auto* rect = content ? content->getComponent<engine::UiRect>() : nullptr)
    rect->setSize({rect->size().x,
                   std::max(heightOf(viewport), kRowHeight * static_cast<float>(rowCount()))});
  // 1 is the top of the list. This comes before placeRows, which reads the position to choose its
  // rows.
  if (scroll) scroll->setVerticalNormalizedPosition(1.0f);
  showImportCaption();
  placeRows();
}

// A root such as "/" has no relative part and so no way up; "/music" has one. rowCount, entryAt
// and showRow rely on this same answer for their shift by one row.
bool FolderBrowser::hasWayUp() const {
  return listing_.folder.has_relative_path() && listing_.folder.parent_path() != listing_.folder;
}

void FolderBrowser::goUp() {
  if (!hasWayUp()) return;
  // A copy, because enter replaces listing_ and the search below still needs the old path.
  const std::filesystem::path from = listing_.folder;
  enter(from.parent_path());
  // The focus lands on the folder just left, as a file manager's does.
  for (int i = 0; i < rowCount(); ++i)
    if (const FolderEntry* entry = entryAt(i); entry && entry->path == from) {
      focus_ = i;
      scrollToFocus();
      break;
    }
}

int FolderBrowser::rowCount() const {
  return static_cast<int>(listing_.entries.size()) + (hasWayUp() ? 1 : 0);
}

// With a way up, row 0 becomes -1 and gives nullptr, and row 1 becomes entry 0; without one, row 0
// is entry 0.
const FolderEntry* FolderBrowser::entryAt(int index) const {
  const int entry = index - (hasWayUp() ? 1 : 0);
  if (entry < 0 || entry >= static_cast<int>(listing_.entries.size())) return nullptr;
  return &listing_.entries[static_cast<std::size_t>(entry)];
}

void FolderBrowser::activate(int index) {
  focus_ = index;
  if (hasWayUp() && index == 0) {
    goUp();
    return;
  }
  const FolderEntry* entry = entryAt(index);
  if (!entry) return;
  if (entry->folder)
    enter(entry->path);
  else
    togglePick(index);
}

void FolderBrowser::togglePick(int index) {
  const FolderEntry* entry = entryAt(index);
  if (!entry) return;
  // erase returns how many it removed, so 0 means the path was not picked yet.
  if (!picked_.erase(entry->path)) picked_.insert(entry->path);
  showImportCaption();
  placeRows();
}

void FolderBrowser::importPicked() {
  std::vector<std::filesystem::path> paths(picked_.begin(), picked_.end());
  if (paths.empty()) paths.push_back(listing_.folder);
  close();
  if (importPanel) importPanel->startImport(paths);
}

void FolderBrowser::showImportCaption() {
  if (!importCaption) return;
  importCaption->text = picked_.empty() ? "IMPORT ALL" : "IMPORT " + std::to_string(picked_.size());
}

void FolderBrowser::onFrame() {
  if (!open_) return;
  readKeys();
  // readKeys may just have closed the screen.
  if (open_) placeRows();
}

void FolderBrowser::readKeys() {
  const engine::Input& keys = input();
  // Returns at once, so other keys held in the same frame do nothing on a closed screen.
  if (keys.keyHeld(engine::Key::Back)) {
    close();
    return;
  }
  if (keys.keyHeld(engine::Key::Backspace)) goUp();
  if (keys.keyHeld(engine::Key::Up)) moveFocus(-1);
  if (keys.keyHeld(engine::Key::Down)) moveFocus(1);
  if (keys.keyHeld(engine::Key::Enter)) {
    if (focus_ >= rowCount())
      importPicked();
    else
      activate(focus_);
  }
}

void FolderBrowser::moveFocus(int step) {
  // The upper limit is one past the last row, which is the IMPORT button.
  focus_ = std::clamp(focus_ + step, 0, rowCount());
  scrollToFocus();
}

// Scrolls just far enough to bring the focused row fully into view. With a view of 600 and 10 rows
// (1500), 900 is hidden; from the top, row 5 ends at 900, so the list must start at 300 and the
// position becomes 1 - 300 / 900, about 0.67.
void FolderBrowser::scrollToFocus() {
  if (!scroll || focus_ >= rowCount()) return;
  const float hidden = heightOf(content) - heightOf(viewport);
  // A list that fits has nothing to scroll, and `hidden` is a divisor below.
  if (hidden <= 0.0f) return;
  const float shownFrom = (1.0f - scroll->verticalNormalizedPosition()) * hidden;
  const float rowTop = kRowHeight * static_cast<float>(focus_);
  float wanted = shownFrom;
  if (rowTop < shownFrom) wanted = rowTop;
  if (rowTop + kRowHeight > shownFrom + heightOf(viewport))
    wanted = rowTop + kRowHeight - heightOf(viewport);
  scroll->setVerticalNormalizedPosition(1.0f - wanted / hidden);
}

// The pool covers the rows in view and one more at each end, wherever the list is scrolled.
void FolderBrowser::placeRows() {
  const float hidden = std::max(0.0f, heightOf(content) - heightOf(viewport));
  const float shownFrom = scroll ? (1.0f - scroll->verticalNormalizedPosition()) * hidden : 0.0f;
  // Scrolled by 400, the first row in view is 2 (400 / 150 rounded down), so the pool starts at
  // row 1.
  const int first = std::max(0, static_cast<int>(std::floor(shownFrom / kRowHeight)) - 1);
  for (std::size_t slot = 0; slot < pool.size(); ++slot)
    showRow(pool[slot], first + static_cast<int>(slot));
  setShown(importFocus, focus_ >= rowCount());
}

void FolderBrowser::showRow(Row& row, int index) {
  if (index >= rowCount()) {
    row.entry = -1;
    setShown(row.object, false);
    return;
  }
  setShown(row.object, true);
  // The offset is to the row's centre, downwards: row 2 lies at -375.
  if (auto* rect = row.object->getComponent<engine::UiRect>())
    rect->setAnchoredPosition({0.0f, -kRowHeight * (static_cast<float>(index) + 0.5f)});
  setShown(row.focus, index == focus_);
  // A slot that still shows the same entry keeps its texts and icons. The way up is excluded
  // because entryAt gives nullptr for it, which the next lines would dereference.
  if (row.entry == index && !(hasWayUp() && index == 0)) {
    // Only its pick can have changed.
    if (row.pickImage)
      row.pickImage->sprite = picked_.count(entryAt(index)->path) ? looks.picked : looks.notPicked;
    return;
  }
  row.entry = index;
  const FolderEntry* entry = entryAt(index);
  if (!entry) {  // the way up
    // The parent of a top folder is the root, whose file name is empty, so the whole path is shown
    // instead.
    if (row.name)
      row.name->text =
          ellipsized("Up to " + (listing_.folder.parent_path().filename().empty()
                                     ? listing_.folder.parent_path().string()
                                     : listing_.folder.parent_path().filename().string()),
                     kNameLetters);
    if (row.icon) row.icon->sprite = looks.upIcon;
    setShown(row.pick ? &row.pick->object() : nullptr, false);
    return;
  }
  if (row.name) row.name->text = ellipsized(entry->name, kNameLetters);
  if (row.icon) row.icon->sprite = entry->folder ? looks.folderIcon : looks.fileIcon;
  setShown(row.pick ? &row.pick->object() : nullptr, true);
  if (row.pickImage)
    row.pickImage->sprite = picked_.count(entry->path) ? looks.picked : looks.notPicked;
}
