#include "platform/music_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

extern char** environ;

namespace platform {

namespace {

// A path is a few hundred bytes; anything longer is no answer of xdg-user-dir.
constexpr std::size_t kLongestAnswer = 4096;

bool isFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// What `xdg-user-dir MUSIC` prints, without its line end; empty when it is missing or fails.
std::string askXdgUserDir() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir";
  char which[] = "MUSIC";
  char* arguments[] = {program, which, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string answer;
  if (spawned == 0) {
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (answer.size() < kLongestAnswer) answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(pipeEnds[0]);
  if (spawned != 0) return {};
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.size() >= kLongestAnswer) return {};
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

}  // namespace

std::filesystem::path musicFolder() {
  const char* homeVariable = std::getenv("HOME");
  const std::filesystem::path home = homeVariable ? homeVariable : "";
  // Without a music folder of its own the tool names the home folder: ~/Music is tried first.
  if (const std::filesystem::path asked = askXdgUserDir();
      isFolder(asked) && asked.is_absolute() && asked != home)
    return asked;
  if (isFolder(home / "Music")) return home / "Music";
  if (isFolder(home)) return home;
  return "/";
}

}  // namespace platform
