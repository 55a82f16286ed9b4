/*
 * Reads the deployment settings from a file and accepts them only as a whole. The loader turns the
 * file into text and passes it to the parser, which checks the syntax, the root's kind, unknown
 * names and then each value, stopping at the first problem. One table of names and member pointers
 * drives both the name check and the filling of the struct.
 */
#include "services/deployment_settings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "catalogue/message_text.h"
#include "services/web_address.h"

namespace {

using nlohmann::json;

struct Field {
  std::string_view name;
  std::string DeploymentSettings::*member;
};

// A new text setting needs a row here and its name in kFieldList, which is written by hand;
// without the row, a file that has the field is refused as unknown.
constexpr std::array<Field, 5> kFields = {{
    {"adsAppId", &DeploymentSettings::adsAppId},
    {"bannerAdUnitId", &DeploymentSettings::bannerAdUnitId},
    {"interstitialAdUnitId", &DeploymentSettings::interstitialAdUnitId},
    {"rewardedAdUnitId", &DeploymentSettings::rewardedAdUnitId},
    {"privacyPolicyUrl", &DeploymentSettings::privacyPolicyUrl},
}};

constexpr std::string_view kFieldList =
    "adsAppId, bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId and privacyPolicyUrl";

// Starts from a fresh result, so values read before the problem are not returned.
DeploymentLoad failure(std::string message) {
  DeploymentLoad out;
  out.error = std::move(message);
  return out;
}

// A value shown in a message is cut after this many bytes.
constexpr std::size_t kShownValueBytes = 80;

// An ad id is handed to the SDK as it stands: one word of printable ASCII.
std::string idProblem(const std::string& id) {
  if (id.empty()) return "it is empty";
  // Positions count bytes from 1: "ab c" stops at i = 2 and is reported as position 3.
  for (std::size_t i = 0; i < id.size(); ++i) {
    const auto c = static_cast<unsigned char>(id[i]);
    if (c <= 0x20 || c >= 0x7F)
      return "it holds a space, control or non-ASCII character at position " +
             std::to_string(i + 1);
  }
  return {};
}

}  // namespace

DeploymentLoad parseDeploymentSettings(std::string_view jsonText, std::string_view sourceName) {
  const std::string source(sourceName);
  json root;
  // A parse_error is itself a json::exception, so its handler has to come first for the syntax
  // message to be used.
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    return failure(jsonSyntaxErrorMessage(jsonText, e, sourceName));
  } catch (const json::exception& e) {
    return failure(jsonErrorMessage(e, sourceName));
  }
  if (!root.is_object())
    return failure(source + ": the settings must be a JSON object with the fields " +
                   std::string(kFieldList) + ", not " + jsonKind(root));

  // Runs before the search for missing fields, so a misspelt name is itself reported, not the
  // absence of the right one.
  for (const auto& [key, value] : root.items()) {
    bool known = false;
    for (const Field& f : kFields) known = known || f.name == key;
    if (!known)
      return failure(source + ": unknown field " + quotedText(key, kShownValueBytes) +
                     "; the fields are " + std::string(kFieldList));
  }

  DeploymentLoad out;
  for (const Field& f : kFields) {
    const std::string where = source + ": field \"" + std::string(f.name) + "\": ";
    const auto it = root.find(f.name);
    if (it == root.end())
      return failure(where + "missing; every one of " + std::string(kFieldList) + " is required");
    if (!it->is_string()) return failure(where + "must be a text, not " + jsonKind(*it));
    const std::string value = it->get<std::string>();
    const std::string problem = f.member == &DeploymentSettings::privacyPolicyUrl
                                    ? webAddressProblem(value)
                                    : idProblem(value);
    if (!problem.empty())
      return failure(where + quotedText(value, kShownValueBytes) + " is refused: " + problem);
    out.settings.*f.member = value;
  }
  out.ok = true;
  return out;
}

DeploymentLoad loadDeploymentSettings(const std::filesystem::path& file) {
  std::error_code ec;
  // With `ec` given, a failed check does not throw but counts as no folder, and the open below
  // reports the error.
  if (std::filesystem::is_directory(file, ec))
    return failure("cannot read " + file.string() + ": it is a folder, not a settings file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure("cannot open " + file.string() + ": " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return failure("cannot read " + file.string() + ": " + std::strerror(errno));
  return parseDeploymentSettings(text.str(), file.string());
}
