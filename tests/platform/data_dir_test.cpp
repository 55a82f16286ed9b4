// The default data and cache folders: the XDG variable when it is absolute, else under the home
// folder.
#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears one environment variable for a test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string at once, because the pointer from getenv may go stale
    // when the variable is changed below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Runs even when a test leaves early on a failed ASSERT or a skip, so the change doesn't leak
  // into later tests.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  // Holds nothing when the variable was unset, so that the destructor clears it again instead of
  // leaving it set but empty.
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/pulserun"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/pulserun"},
      {"", "/home/ann", "/home/ann/.local/share/pulserun"},
      {nullptr, "/home/ann", "/home/ann/.local/share/pulserun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Both guards live for one pass of the loop, so each case starts from the real environment.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::defaultDataDir(), std::filesystem::path(c.expected));
  }
}

TEST(DefaultCacheDir, FollowsTheXdgRules) {
  const struct {
    const char* xdg;
    const char* expected;
  } cases[] = {
      {"/cache/xdg", "/cache/xdg/pulserun"},
      {"relative/xdg", "/home/ann/.cache/pulserun"},
      {nullptr, "/home/ann/.cache/pulserun"},
  };
  // The cache fallback sits directly in the home folder as .cache, not below .local as the data
  // folder does.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(platform::defaultCacheDir(), std::filesystem::path(c.expected));
  }
}

TEST(DefaultDataDir, WithoutHomeUsesTheUserDatabase) {
  const passwd* pw = getpwuid(getuid());
  // An account may have no passwd entry, as in a container run under an arbitrary user id; the
  // expected path can't be built then, so the test skips.
  if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') GTEST_SKIP() << "no home folder in passwd";
  // With both variables cleared, the passwd entry is the remaining source for the home folder.
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(platform::defaultDataDir(),
            std::filesystem::path(pw->pw_dir) / ".local" / "share" / "pulserun");
}

}  // namespace
