#pragma once
// What game code asks of the platform beyond scenes and input: quitting, opening a web page,
// vibrating. The window and the headless driver each implement it; the default here records the
// requests (for tests and headless runs) and opens nothing.

#include <string>
#include <vector>

namespace engine {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  virtual void quit() = 0;
  // Opens an http(s) address in the user's browser; false when refused or not possible.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void vibrate(int milliseconds) = 0;
};

class RecordingPlatformServices : public PlatformServices {
 public:
  void quit() override { quitRequested = true; }
  bool openUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }

  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::vector<int> vibrations;
};

}  // namespace engine
