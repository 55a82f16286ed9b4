/*
 * Parses the arguments of the icon command, draws the icon twice on a hidden window and writes one
 * PNG made from both pictures. iconCommand runs the whole path: options, window, a world holding
 * only the icon, the two drawings, the file. The pictures differ only in the camera's background,
 * black then white, and withTransparency works out colour and alpha from that difference. A
 * failure at any stage ends the command with one status and a line on the error stream.
 */
#include "app/icon_command.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/game_window.h"
#include "art/app_icon.h"
#include "engine/camera.h"
#include "engine/step_plan.h"
#include "engine/world.h"
#include "platform/png_file.h"

namespace pulserun {

namespace {

constexpr std::string_view kCommand = "pulserun icon";
// The usage text and the --size description repeat these two bounds as words, so a change here has
// to be made there too.
constexpr long long kSmallest = 16, kLargest = 1024;

const char* kUsage =
    "usage: pulserun icon [--size N] FILE\n"
    "\n"
    "Draws the game's icon, a star in its timing ring on a rounded pink and violet tile, with\n"
    "the game's renderer on a hidden window (no display needed) and writes it to FILE as a\n"
    "PNG of N x N pixels whose background is transparent. The build draws the icons it\n"
    "installs with it.\n"
    "  --size N   the width and height in pixels, 16 to 1024 (default 256)\n"
    "\n"
    "Exit status: 0 written; 2 the arguments are wrong, no window can be opened to draw on, or\n"
    "FILE cannot be written.\n";

struct IconOptions {
  // Held as a long long for parseInt to fill; the range check in the option keeps it small enough
  // for the later cast to int.
  long long size = 256;  // pixels a side
  std::filesystem::path file;
};

using Pixels = std::vector<std::uint8_t>;

// The icon drawn once over black and once over white tells each pixel's coverage from how much
// of the background shows through, and its own colour from the picture over black: what a
// transparent background would have shown, whatever the framebuffer keeps of alpha.
Pixels withTransparency(const Pixels& overBlack, const Pixels& overWhite) {
  Pixels out(overBlack.size(), 0);
  // Four bytes a pixel. Both pictures must have the same size, since the index runs over the first
  // and reads the second.
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
    int shown = 0;
    for (int c = 0; c < 3; ++c) shown += overWhite[i + c] - overBlack[i + c];
    // Each channel differs by 255 minus alpha, so the three differences are averaged, with
    // rounding. A half-covered red pixel is (128, 0, 0) over black and (255, 127, 127) over white:
    // the sum 381 gives 127, and alpha is 128.
    const int alpha = std::clamp(255 - (shown + 1) / 3, 0, 255);
    // An uncovered pixel stays all zero, which also keeps the division below from dividing by
    // zero.
    if (alpha == 0) continue;
    // Over black a colour arrives already multiplied by its coverage, so it is divided out again:
    // 128 at alpha 128 comes back as 255. The min holds rounding at the top of a byte.
    for (int c = 0; c < 3; ++c)
      out[i + c] =
          static_cast<std::uint8_t>(std::min(255, (overBlack[i + c] * 255 + alpha / 2) / alpha));
    out[i + 3] = static_cast<std::uint8_t>(alpha);
  }
  return out;
}

}  // namespace

int iconCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  IconOptions options;
  bool help = false;
  const std::vector<ValueOption<IconOptions>> values = {
      {"--size", "a whole number of pixels, 16 to 1024",
       [](const std::string& value, IconOptions& into) {
         return parseInt(value, into.size) && into.size >= kSmallest && into.size <= kLargest;
       }}};
  const ArgumentReader<IconOptions> fileArgument = [](const std::string& argument,
                                                      IconOptions& into) {
    // A second file name is refused rather than replacing the first.
    if (!into.file.empty()) return unexpectedArgument(argument);
    into.file = argument;
    return std::string();
  };
  if (std::string why =
          parseCommandOptions<IconOptions>(args, values, {}, options, help, fileArgument);
      !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }
  if (options.file.empty())
    return refuseArguments(err, kCommand, "no FILE given to write the icon to");

  const int pixels = static_cast<int>(options.size);
  platform::WindowOptions window;
  window.title = "Pulse Run icon";
  window.width = window.height = pixels;
  window.hidden = true;
  window.highDpi = false;
  window.preferOffscreen = true;
  const std::unique_ptr<GameWindow> view = openGameWindow(window, kCommand, err);
  if (!view) return kBadArguments;
  const engine::Screen drawable = view->window->drawableSize();
  // The pixels are read back, and the PNG written, at exactly the size asked for, so a framebuffer
  // of another size is refused here.
  if (drawable.width != pixels || drawable.height != pixels) {
    err << kCommand << ": the window's framebuffer came out " << drawable.width << "x"
        << drawable.height << ", not the " << pixels << "x" << pixels << " asked for\n";
    return kBadArguments;
  }

  engine::World world;
  world.screen() = drawable;
  engine::Camera& camera = art::buildAppIcon(world, pixels);
  world.step(engine::kStepSeconds);
  // The world is stepped once before both drawings and not between them, so nothing but the
  // background can differ. Each picture is read back before the next one is drawn.
  const auto drawOver = [&](engine::Color background) {
    camera.background = background;
    view->renderer.drawFrame(world, pixels, pixels);
    return view->renderer.readPixels(pixels, pixels);
  };
  const Pixels overBlack = drawOver(engine::Color::rgba8(0, 0, 0));
  const Pixels overWhite = drawOver(engine::Color::white());

  std::string error;
  if (!platform::writePng(options.file, pixels, pixels, withTransparency(overBlack, overWhite),
                          error)) {
    err << kCommand << ": " << error << "\n";
    return kBadArguments;
  }
  return 0;
}

}  // namespace pulserun
