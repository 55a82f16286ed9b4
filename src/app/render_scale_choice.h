#pragma once
// Which render scale a window draws at: the one `--render-scale` asks for (and then keeps in the
// progress store for the next launches), else the one the store holds under "renderScale", else
// adapting. A stored value that is no render scale is named on `err` and left for adapting.

#include <ostream>
#include <string_view>

#include "app/play_options.h"
#include "render/render_scale.h"

namespace engine {
class SettingsStore;
}

namespace pulserun {

render::RenderScaleSetting chooseRenderScale(const PlayOptions& options,
                                             engine::SettingsStore* store, bool keepTheGivenOne,
                                             std::string_view command, std::ostream& err);

}  // namespace pulserun
