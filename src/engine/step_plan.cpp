#include "engine/step_plan.h"

#include <algorithm>
#include <cmath>

namespace engine {

StepPlan planSteps(double realSeconds) {
  StepPlan plan;
  plan.realSeconds = realSeconds;
  if (!(realSeconds > 0.0)) return plan;
  plan.playedSeconds = std::min(realSeconds, kMaxCatchUp);
  // A frame a rounding error longer than a whole number of steps takes that number, not one more.
  plan.steps = std::max(static_cast<int>(std::ceil(plan.playedSeconds / kStepSeconds - 1e-9)), 1);
  plan.stepSeconds = plan.playedSeconds / plan.steps;
  return plan;
}

}  // namespace engine
