#pragma once
// The settings that belong to a deployment rather than to the code: the ads application id, the
// ad unit ids and the privacy-policy address. They live in a JSON file (assets/deployment.json):
//   {"adsAppId": "ca-app-pub-0000000000000000~0000000000",
//    "bannerAdUnitId": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "...",
//    "privacyPolicyUrl": "https://pulserun.example/privacy"}
// Every field is required and no other is allowed, so a misspelt name is caught, not ignored.

#include <filesystem>
#include <string>
#include <string_view>

struct DeploymentSettings {
  std::string adsAppId;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string privacyPolicyUrl;  // checked by webAddressProblem
};

struct DeploymentLoad {
  // When false, `error` names the file, the field and what is wrong (line and column for a JSON
  // syntax error), and `settings` is empty.
  bool ok = false;
  std::string error;
  DeploymentSettings settings;
};

DeploymentLoad loadDeploymentSettings(const std::filesystem::path& file);

// The same from JSON text; `sourceName` stands for the file in messages.
DeploymentLoad parseDeploymentSettings(std::string_view jsonText, std::string_view sourceName);
