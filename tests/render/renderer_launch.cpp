/*
 * Both ends of a launch: the parent starts this same executable through a shell, reads what it
 * prints until it ends and turns exit status and report into a LaunchResult. The child narrows its
 * processors, makes its context, starts the renderer and prints the counts. The two sides agree
 * only on the exit status and on one format string, used both to print and to scan, so a change to
 * either must suit both.
 */
#include "renderer_launch.h"

#include <sched.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "gl_fixture.h"
#include "render/program_cache.h"

namespace test_support {

namespace {

// An exit status of its own, apart from 0 and the 2 of other failures, lets the parent tell a
// machine without a context from a broken launch.
constexpr int kNoContext = 3;
// The line a launch reports its programs on.
constexpr const char* kReport =
    "renderer launch: cache %d programs %d loaded %d refused %d stored %d";

// Keeps this process to the first `count` of the processors it may run on; false when it may run
// on fewer.
bool keepToProcessors(int count) {
  cpu_set_t allowed, kept;
  CPU_ZERO(&allowed);
  CPU_ZERO(&kept);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  // Takes the lowest-numbered allowed ones: from processors 2, 5 and 7, a count of 2 keeps 2 and
  // 5.
  for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&kept) < count; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &kept);
  return CPU_COUNT(&kept) == count && sched_setaffinity(0, sizeof kept, &kept) == 0;
}

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// opens it again, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int usableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

int runRendererLaunch(const std::string& api, int processors, const std::filesystem::path& folder) {
  // Before any context: the driver looks at the processors when it starts.
  if (!keepToProcessors(processors)) {
    std::printf("cannot keep to %d processors\n", processors);
    return 2;
  }
  if (!GlContext::shared().ok()) {
    std::printf("no OpenGL context: %s\n", GlContext::shared().error().c_str());
    return kNoContext;
  }
  // Declared before the renderer, so it is destroyed after it and the renderer's GL objects never
  // outlive their context.
  std::optional<GlesContext> gles;
  if (api == "es" && !gles.emplace().ok()) {
    std::printf("no OpenGL ES 3.0 context\n");
    return kNoContext;
  }
  render::Renderer renderer;
  renderer.keepProgramsIn(folder);
  std::string error;
  if (!renderer.init(error)) {
    std::printf("%s\n", error.c_str());
    return 2;
  }
  const render::ProgramStats& p = renderer.programStats();
  std::printf(kReport, render::ProgramCache::supported() ? 1 : 0, p.programs, p.loaded, p.refused,
              p.stored);
  std::printf("\n");
  return 0;
}

LaunchResult launchRenderer(const std::string& api, int processors,
                            const std::filesystem::path& folder) {
  LaunchResult result;
  // The link is read here, in the parent, because inside the shell /proc/self would be another
  // process. The cache variable is set for the child alone.
  const std::string command = "XDG_CACHE_HOME=" + quoted(folder.parent_path().string()) + " " +
                              quoted(std::filesystem::read_symlink("/proc/self/exe").string()) +
                              " --renderer-launch " + quoted(api) + " " +
                              std::to_string(processors) + " " + quoted(folder.string()) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    result.output = "cannot start: " + command;
    return result;
  }
  std::array<char, 4096> chunk;
  // Reads to the end before pclose waits, so a child with much to print cannot block on a full
  // pipe.
  while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
    result.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kNoContext) result.outcome = LaunchResult::Outcome::NoContext;
  // The outcome stays Failed unless set just above, and the output is kept for the message.
  if (code != 0) return result;
  // A driver may print lines of its own around the launch's.
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    render::ProgramStats& p = result.programs;
    int supported = 0;
    // Only a line giving all five numbers counts. A launch that exits with 0 but prints no such
    // line stays Failed.
    if (std::sscanf(line.c_str(), kReport, &supported, &p.programs, &p.loaded, &p.refused,
                    &p.stored) == 5) {
      result.cacheSupported = supported == 1;
      result.outcome = LaunchResult::Outcome::Ran;
    }
  }
  return result;
}

}  // namespace test_support
