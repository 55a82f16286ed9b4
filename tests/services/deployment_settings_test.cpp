// Deployment settings: the shipped file, what a bad file is told, and the web-address check that
// stands before the platform's URL opener.
#include "services/deployment_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform_services.h"
#include "services/web_address.h"
#include "support/temp_folder.h"

namespace {

// The valid text that the bad cases are made from. Its layout matters as much as its content:
// withField() finds a value by its line, so a field must keep a line to itself, with one space
// after the colon and a newline after the last value.
constexpr const char* kGood = R"({
  "adsAppId": "ca-app-pub-0000000000000000~0000000000",
  "bannerAdUnitId": "ca-app-pub-0000000000000000/0000000001",
  "interstitialAdUnitId": "ca-app-pub-0000000000000000/0000000002",
  "rewardedAdUnitId": "ca-app-pub-0000000000000000/0000000003",
  "privacyPolicyUrl": "https://pulserun.example/privacy"
})";

// kGood with one field's value replaced by `json`, or its line dropped when `json` is empty
// (fields before the last only).
std::string withField(const std::string& field, const std::string& json) {
  // The field must be one that kGood holds, because the positions found here are used without a
  // check for npos.
  std::string text = kGood;
  const std::size_t at = text.find("\"" + field + "\"");
  const std::size_t lineEnd = text.find('\n', at);
  // Erases from the start of the field's line through its newline. Dropping the last field would
  // leave the comma of the line before it, and the text would then fail as broken JSON rather than
  // as a missing field.
  if (json.empty()) return text.erase(text.rfind('\n', at) + 1, lineEnd - text.rfind('\n', at));
  // The 2 steps over the colon and the space after it. The end of the value leaves out a trailing
  // comma, so putting 42 in for adsAppId keeps the comma and the next field still parses.
  const std::size_t valueAt = text.find(':', at) + 2;
  const std::size_t valueEnd = text[lineEnd - 1] == ',' ? lineEnd - 1 : lineEnd;
  return text.replace(valueAt, valueEnd - valueAt, json);
}

TEST(DeploymentSettings, TheShippedFileLoads) {
  const auto path = std::string(PULSERUN_SOURCE_DIR) + "/assets/deployment.json";
  const DeploymentLoad load = loadDeploymentSettings(path);
  ASSERT_TRUE(load.ok) << load.error;
  // The three unit ids differ in their last digit alone, so comparing whole values catches two
  // fields that were swapped on the way in.
  EXPECT_EQ(load.settings.adsAppId, "ca-app-pub-0000000000000000~0000000000");
  EXPECT_EQ(load.settings.interstitialAdUnitId, "ca-app-pub-0000000000000000/0000000002");
  EXPECT_EQ(load.settings.rewardedAdUnitId, "ca-app-pub-0000000000000000/0000000003");
  EXPECT_EQ(load.settings.bannerAdUnitId, "ca-app-pub-0000000000000000/0000000001");
  EXPECT_TRUE(webAddressProblem(load.settings.privacyPolicyUrl).empty());
}

TEST(DeploymentSettings, ABadFileIsToldWhichFieldIsWrongAndHow) {
  struct Case {
    std::string text;
    // Starts with its own colon because a syntax error puts line and column straight after the
    // file name, as in deploy.json:3:1:.
    std::string message;  // the whole message after "deploy.json"
  };
  // Positions count from 1 and in bytes: in "ca-app-pub 1" ten characters stand before the space,
  // so it is at 11. In the long adsAppId, 78 letters put the first byte of the "é" at 79. The
  // syntax error is at 3:1 because the closing brace after the trailing comma opens the third
  // line.
  const std::vector<Case> cases = {
      {"[1, 2]",
       ": the settings must be a JSON object with the fields adsAppId, bannerAdUnitId, "
       "interstitialAdUnitId, rewardedAdUnitId and privacyPolicyUrl, not an array"},
      {withField("rewardedAdUnitId", ""),
       ": field \"rewardedAdUnitId\": missing; every one of adsAppId, bannerAdUnitId, "
       "interstitialAdUnitId, rewardedAdUnitId and privacyPolicyUrl is required"},
      {withField("adsAppId", "42"), ": field \"adsAppId\": must be a text, not a number"},
      {withField("bannerAdUnitId", "\"\""),
       ": field \"bannerAdUnitId\": \"\" is refused: it is empty"},
      {withField("interstitialAdUnitId", "\"ca-app-pub 1\""),
       ": field \"interstitialAdUnitId\": \"ca-app-pub 1\" is refused: it holds a space, "
       "control or non-ASCII character at position 11"},
      {withField("privacyPolicyUrl", "\"file:///etc/passwd\""),
       ": field \"privacyPolicyUrl\": \"file:///etc/passwd\" is refused: it must start with "
       "http:// or https://, not file:"},
      {withField("privacyPolicyUrl", "\"javascript:alert(1)\""),
       ": field \"privacyPolicyUrl\": \"javascript:alert(1)\" is refused: it must start with "
       "http:// or https://, not javascript:"},
      {withField("privacyPolicyUrl", "\"https://pulserun.example/a\\u0007b\""),
       ": field \"privacyPolicyUrl\": \"https://pulserun.example/a\\u0007b\" is refused: it "
       "holds a control character at position 27"},
      // Cut at 80 bytes: the "é" that ends there is shown whole.
      {withField("adsAppId", "\"" + std::string(78, 'a') +
                                 "\xC3\xA9"
                                 "bc\""),
       ": field \"adsAppId\": \"" + std::string(78, 'a') +
           "\xC3\xA9...\" is refused: it holds a space, control or non-ASCII character at "
           "position 79"},
      {std::string(kGood).replace(1, 0, "\n  \"privacyUrl\": \"x\","),
       ": unknown field \"privacyUrl\"; the fields are adsAppId, bannerAdUnitId, "
       "interstitialAdUnitId, rewardedAdUnitId and privacyPolicyUrl"},
      {"{\n  \"adsAppId\": \"x\",\n}",
       ":3:1: not valid JSON: syntax error while parsing "
       "object key - unexpected '}'; expected string literal"},
      {"{\"adsAppId\": -1e400}", ": not valid JSON: number overflow parsing '-1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DeploymentLoad load = parseDeploymentSettings(c.text, "deploy.json");
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.error, "deploy.json" + c.message);
    // Holds even where adsAppId itself was good and a later field was refused, so a failed load
    // does not hand back that id.
    EXPECT_TRUE(load.settings.adsAppId.empty());
  }
}

TEST(DeploymentSettings, AFileThatCannotBeReadIsNamed) {
  test_support::TempFolder folder;
  const auto missing = folder / "nowhere.json";
  EXPECT_EQ(loadDeploymentSettings(missing).error,
            "cannot open " + missing.string() + ": No such file or directory");
  // A folder exists, so it must not be reported as missing, nor as a file with bad JSON in it.
  EXPECT_EQ(loadDeploymentSettings(folder.path()).error,
            "cannot read " + folder.path().string() + ": it is a folder, not a settings file");
  const auto bad = folder / "deployment.json";
  // The unnamed stream closes at the end of this statement, so the brace is on disk before the
  // load below reads it.
  std::ofstream(bad) << "{";
  const std::string error = loadDeploymentSettings(bad).error;
  // With a start of 0, rfind matches at the very beginning or not at all, so this is a prefix
  // test. The rest of the message is left open. The text is one character long, so the error falls
  // at column 2.
  EXPECT_EQ(error.rfind(bad.string() + ":1:2: not valid JSON: ", 0), 0u) << error;
}

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
  // Covers an upper-case scheme, a host with no path, a port, a query with percent-encoding and a
  // fragment, and hosts given as IPv6 and IPv4 numbers.
  for (const char* good :
       {"https://pulserun.example/privacy", "http://pulserun.example", "HTTPS://Example.COM/",
        "https://pulserun.example:8443/p?lang=en&x=%20#top", "https://[2001:db8::1]/privacy",
        "https://127.0.0.1:8080"}) {
    SCOPED_TRACE(good);
    EXPECT_EQ(webAddressProblem(good), "");
  }
  struct Bad {
    // A std::string, since one case holds a NUL byte that a plain C string would end at; that case
    // passes its length, 27, for the same reason.
    std::string url;
    std::string problem;
  };
  const std::vector<Bad> bad = {
      {"", "it is empty"},
      {"file:///etc/passwd", "it must start with http:// or https://, not file:"},
      {"javascript:alert(1)", "it must start with http:// or https://, not javascript:"},
      {"pulserun.example/privacy", "it must start with http:// or https://"},
      {"https:pulserun.example", "it must start with http:// or https://, not https:"},
      {"https://", "it has no host after the //"},
      {"https:///etc/passwd", "it has no host after the //"},
      {"https://pulserun.example/a b", "it holds a space at position 27"},
      {"https://pulserun.example/\n", "it holds a control character at position 26"},
      {std::string("https://pulserun.example/\0x", 27),
       "it holds a control character at position 26"},
      {"https://pulserun.example/caf\xC3\xA9",
       "it holds a non-ASCII character at position 29 "
       "(percent-encode it)"},
      {"https://user@evil.example",
       "it has a user name before the host ('@'), which can "
       "disguise where it leads"},
      {"https://evil.example\\@pulserun.example",
       "it holds the character '\\' at position 21, "
       "which an address may not hold unencoded"},
      {"https://pulserun.example:0/", "its port is not a number from 1 to 65535"},
      {"https://pulserun.example:99999/", "its port is not a number from 1 to 65535"},
      {"https://pulserun.example:/", "it has a ':' after the host but no port"},
      {"https://pulse_run.example/", "its host may hold only letters, digits, '-' and '.'"},
      {"https://[::1/", "its host opens '[' without closing it"},
      {"https://" + std::string(2100, 'a'), "it is longer than 2048 characters"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.url);
    EXPECT_EQ(webAddressProblem(b.url), b.problem);
  }
}

TEST(WebAddress, ARefusedAddressNeverReachesThePlatform) {
  engine::RecordingPlatformServices platform;
  EXPECT_FALSE(openWebAddress(platform, "javascript:alert(1)"));
  // The scheme and host are fine here; the space in the path is enough to have it refused.
  EXPECT_FALSE(openWebAddress(platform, "https://pulserun.example/$(reboot) x"));
  EXPECT_TRUE(platform.openedUrls.empty());
  EXPECT_TRUE(openWebAddress(platform, "https://pulserun.example/privacy"));
  // Comparing the whole list also shows that the accepted address was passed on unchanged and just
  // once.
  EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"https://pulserun.example/privacy"});
}

}  // namespace
