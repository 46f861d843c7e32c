// The build's settings: the packaged file, faults named in one line, and overrides by key.
#include "framework/build_settings.h"

#include <fstream>

#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using Kestrune::BuildSettings;

// One bad entry refuses the whole text, even after a good one, so settings are never half taken.
// Unknown keys are refused too, which brings a misspelt name to light. 1e400 is too large for a
// double and fails as JSON before its type is looked at, unlike the 3.
TEST(BuildSettingsParse, RefusesAnythingButAnObjectOfTexts) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"store_link\": ", "not valid JSON"},
      {"[\"a\"]", "expected one JSON object of texts"},
      {"{\"store_link\": 3}", "\"store_link\" must be a text"},
      {"{\"store_link\": \"x\", \"config_url\": null}", "\"config_url\" must be a text"},
      {"{\"store_link\": \"x\", \"stor_link\": \"y\"}",
       "\"stor_link\" is not a setting of this build"},
      {"{\"store_link\": 1e400}", "not valid JSON"},
      {"1e400", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BuildSettings::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  // Naming only some of the settings is fine; a key left out is not a fault.
  auto values = BuildSettings::Parse("{\"store_link\": \"s\", \"analytics_url\": \"u\"}", error);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(values->at("analytics_url"), "u");
}

class BuildSettingsTest : public EngineTest {};

TEST_F(BuildSettingsTest, PackagedValuesAndAnOverrideFileLaidOverThemByKey) {
  EXPECT_EQ(BuildSettings::Get(BuildSettings::kMediationTestAppKey), "a09c7e2d3");
  EXPECT_FALSE(BuildSettings::Get(BuildSettings::kPrivacyPolicyLink).empty());
  // Kept to show later that a key the override file does not name holds its packaged value.
  const std::string mediationKey = BuildSettings::Get(BuildSettings::kMediationAppKey);
  ASSERT_FALSE(mediationKey.empty());

  const std::string file = storage_.path() + "/settings.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before ReadFile
  // opens it.
  std::ofstream(file) << R"({"privacy_policy_link": "https://example.test/p", "config_url": "1"})";
  std::string error;
  auto values = BuildSettings::ReadFile(file, error);
  ASSERT_TRUE(values) << error;
  BuildSettings::Override(*values);
  EXPECT_EQ(BuildSettings::Get(BuildSettings::kPrivacyPolicyLink), "https://example.test/p");
  EXPECT_EQ(BuildSettings::Get(BuildSettings::kMediationAppKey), mediationKey);
  EXPECT_EQ(BuildSettings::Get(BuildSettings::kConfigUrl), "1");
  EXPECT_EQ(BuildSettings::Get("nothing"), "");

  // Overrides live only in memory: the file is still there after the restart, but nobody has read
  // it again.
  Restart();
  EXPECT_EQ(BuildSettings::Get(BuildSettings::kConfigUrl), "") << "an override lasts one run";

  std::ofstream(file) << "{\"store_link\": false}";
  EXPECT_FALSE(BuildSettings::ReadFile(file, error));
  // ReadFile puts the path in front of the message from Parse, so the line says which file is at
  // fault.
  EXPECT_EQ(error, "settings file '" + file + "': \"store_link\" must be a text");
  // A file that is not there is an error as well, not an empty set of overrides.
  EXPECT_FALSE(BuildSettings::ReadFile(storage_.path() + "/none.json", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace tugbeat::test
