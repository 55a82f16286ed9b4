// The track builder's ring of ground tiles and its last groups: a recycled tile goes to the far
// end of the ring, and laying the next group near the end of the song places nothing once no beat
// is left, while the spawn counter still moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "run/run_scene_fixture.h"
#include "run/track/spawn_object.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

class TrackBuilderTest : public test_support::RunSceneTest {};

TEST_F(TrackBuilderTest, SpawnGroundMovesTheNearestTileToTheFarEnd) {
  SpawnObject& builder = run().trackBuilder;
  auto tilesOf = [](const std::vector<GroundTile>& tiles) {
    std::vector<engine::SceneObject*> objects;
    for (const GroundTile& t : tiles) objects.push_back(t.tile);
    return objects;
  };
  std::vector<engine::SceneObject*> ring = tilesOf(builder.groundTiles());
  ASSERT_GE(ring.size(), 3u);
  for (std::size_t turn = 0; turn < 2; ++turn) {
    const engine::vec3 farEnd = builder.groundTiles().back().farEnd->position();
    builder.SpawnGround();
    std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    EXPECT_EQ(tilesOf(builder.groundTiles()), ring);
    EXPECT_EQ(ring.back()->position(), farEnd);
  }
}

struct LastGroupCase {
  const char* name;
  int fromTheEnd;  // the spawn counter is totalBeat minus this
  bool places;
  friend std::ostream& operator<<(std::ostream& os, const LastGroupCase& c) { return os << c.name; }
};

const LastGroupCase kLastGroupCases[] = {
    {"TheLastBeatsGroupIsPlaced", 2, true},
    {"NoGroupPastTheLastBeat", 1, false},
    {"NoGroupWhenTheCounterIsAtTheEnd", 0, false},
};

class LastGroupTest : public TrackBuilderTest,
                      public ::testing::WithParamInterface<LastGroupCase> {};

TEST_P(LastGroupTest, SpawnEnemy) {
  const LastGroupCase& c = GetParam();
  SpawnObject& builder = run().trackBuilder;
  const int counter = builder.beatCount() - c.fromTheEnd;
  builder.setSpawnCursor(counter);
  const std::size_t queued = builder.groupsAhead().size();
  builder.SpawnEnemy();
  EXPECT_EQ(builder.spawnCursor(), counter + 1);
  ASSERT_EQ(builder.groupsAhead().size(), queued + (c.places ? 1 : 0));
  if (c.places) {
    EXPECT_EQ(
        builder.groupsAhead().back()->position(),
        engine::vec3(0.0f, 0.0f, builder.beatPositions()[static_cast<std::size_t>(counter + 1)]));
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheEnd, LastGroupTest, ::testing::ValuesIn(kLastGroupCases), caseName);

}  // namespace
