// The deployment settings file (ads ids, the privacy-policy address) as the game reads it.
// Beyond not crashing: a refused file says why and fills nothing; an accepted one has every
// field, ids of printable ASCII and an address the URL check lets through.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "services/deployment_settings.h"
#include "services/web_address.h"

namespace {

bool plainId(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const DeploymentLoad load = parseDeploymentSettings(text, "deployment.json");
  if (!load.ok) {
    fuzz::check(!load.error.empty(), "a refused file without a message");
    fuzz::check(load.settings.adsAppId.empty() && load.settings.privacyPolicyUrl.empty(),
                "a refused file filled settings");
    return 0;
  }
  const DeploymentSettings& s = load.settings;
  fuzz::check(plainId(s.adsAppId) && plainId(s.bannerAdUnitId) && plainId(s.interstitialAdUnitId) &&
                  plainId(s.rewardedAdUnitId),
              "an accepted ad id is empty or not printable ASCII");
  fuzz::check(webAddressProblem(s.privacyPolicyUrl).empty(),
              "an accepted privacy address fails the URL check");
  return 0;
}
