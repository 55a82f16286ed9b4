#pragma once
// The track builder: turns the beat list into a z position for every beat, keeps five beat groups
// standing ahead of the runner and lays one more at each passed beat, recycles the ground tiles,
// picks the run's scenery and dancer texture, alternates the backdrop between day and night, holds
// the track state the groups share (last item lane, difficulty spread, milestones), and offers the
// run's small feedback effects (timing ring, hit burst, floating text, flying star).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/particle_effect.h"
#include "engine/prefab.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/ui_canvas.h"
#include "engine/ui_text.h"

class SpawnObject : public engine::Component {
 public:
  static SpawnObject* ins;

  // Scene inputs.
  engine::SceneObject* fxStar = nullptr;
  engine::SceneObject* fxStarPerFect = nullptr;
  engine::SceneObject* fxRing = nullptr;
  engine::SceneObject* fxGodMode = nullptr;
  engine::SceneObject* fxvacham = nullptr;
  engine::SceneObject* txtDiem = nullptr;  // floating text; child 0 carries the text
  engine::Prefab star;                     // the star icon that flies to the meter
  engine::SceneObject* starFever = nullptr;
  std::array<engine::SpriteRenderer*, 2> panelKhanDai{};  // [0] day, drawn over [1] night
  engine::SceneObject* posDiem = nullptr;
  engine::SceneObject* feverTxt = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> texturesEnemy;
  std::vector<std::shared_ptr<engine::Sprite>> khanDaiNgay;
  std::vector<std::shared_ptr<engine::Sprite>> khanDaiDem;
  std::array<std::shared_ptr<engine::Sprite>, 4> phantram{};
  engine::Canvas* canvasScaler = nullptr;

  // Track state.
  int idbit = 0;  // spawn counter: beat index of the last group placed
  int totalBeat = 0;
  std::vector<engine::SceneObject*> pooledObjectsGround;
  std::vector<engine::SceneObject*> ObjectActive;
  int idOption = 0;
  int idOptionmap = 0;
  std::array<int, 4> mocPhanTram{};
  int soPhantram = 0;
  float _hard = 0.4f;
  float posStar = 0.0f;
  std::vector<float> posEnemy;

  void SpawnEnemy();
  void SpawnGround();
  void SpawnRing(engine::SceneObject& pos, float time);
  void SpawnFxVacham(engine::vec3 pos);
  void PointFly(const std::string& text, engine::vec3 pos, int loai);
  void StarFly(engine::vec3 pos);
  void CalculateStartGame();
  void CalculatePosEnemy();
  void PosAllEnemy();

  // Where a world position shows on the canvas (canvas pixels from the bottom-left).
  engine::vec3 screenPoint(engine::vec3 world) const;

  static constexpr const char* kPool = "array1";

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Routine backdrop();
  void place(float z);
  float posZ = 0.0f;
};

// A ground tile: textures its two renderers for the run's scenery variant.
class Ground : public engine::Component {
 public:
  engine::MeshRenderer* San = nullptr;  // the playing surface
  engine::MeshRenderer* Nen = nullptr;  // its surround
  std::vector<std::shared_ptr<engine::Texture>> txtSan;
  std::vector<std::shared_ptr<engine::Texture>> txtNen;

 protected:
  void onStart() override;
};
