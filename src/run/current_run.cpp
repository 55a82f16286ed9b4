/*
 * Finds the loaded run's parts through a component on a root object.
 */
#include "run/current_run.h"

#include "engine/find_component.h"

const RunParts* currentRun(const engine::World& world) {
  const CurrentRun* run = engine::findRootComponent<CurrentRun>(world);
  return run ? &run->parts() : nullptr;
}
