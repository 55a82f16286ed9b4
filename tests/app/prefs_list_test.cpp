// `pulserun prefs list`: every stored key with its value and kind, sorted, as text or JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/prefs_list.h"
#include "platform/sqlite_settings_store.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class PrefsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(dir, {}, error);
    ASSERT_TRUE(store) << error;
    store->setInt("rank10", 3);
    store->setString("typeSong1", "Ad");
    store->setInt("HigScore0", 120);
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return pulserun::prefsListCommand(args, out, err);
  }
  test_support::TempFolder folder{"pulserun-prefs"};
  fs::path dir = folder.path();
  std::ostringstream out, err;
};

TEST_F(PrefsListTest, ListsEveryKeySortedWithItsKind) {
  ASSERT_EQ(run({"--data-dir", dir.string()}), 0) << err.str();
  std::string text = out.str();
  auto a = text.find("HigScore0"), b = text.find("rank10"), c = text.find("typeSong1");
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(text.find("\"Ad\""), std::string::npos);
  EXPECT_NE(text.find("integer"), std::string::npos);
  EXPECT_NE(text.find("text"), std::string::npos);

  ASSERT_EQ(run({"--json", "--data-dir", dir.string()}), 0);
  auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j, nlohmann::json::parse(R"({"HigScore0":120,"rank10":3,"typeSong1":"Ad"})"));
}

TEST_F(PrefsListTest, RefusesBadArgumentsAndAFolderInUse) {
  EXPECT_EQ(run({"--data-dir"}), 2);
  EXPECT_NE(err.str().find("--data-dir needs a folder"), std::string::npos);
  EXPECT_EQ(run({"--colour"}), 2);
  EXPECT_EQ(run({"--help"}), 0);
  std::string error;
  auto holder = platform::SqliteSettingsStore::open(dir, {}, error);
  ASSERT_TRUE(holder);
  EXPECT_EQ(run({"--data-dir", dir.string()}), 2);
  EXPECT_NE(err.str().find("in use"), std::string::npos);
}

}  // namespace
