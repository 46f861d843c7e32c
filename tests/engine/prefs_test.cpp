#include "platform/engine/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using eng::PlayerPrefs;

class PrefsTest : public EngineTest {
 protected:
  std::string File() const { return storage_.path() + "/prefs.json"; }
};

TEST_F(PrefsTest, ValuesPastTheirTypeReadAsAbsentAndTheRestLoads) {
  std::ofstream(File()) << R"({"int":{"Big":4294967296,"Low":-2147483649,"Ok":7},)"
                           R"("float":{"Huge":1e300,"F":0.5},"string":{"S":"x"}})";
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("Big"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Low"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Huge"));
  EXPECT_EQ(PlayerPrefs::GetInt("Ok", 0), 7);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("F", 0), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("S", ""), "x");
}

TEST_F(PrefsTest, AnOverflowingNumberIsAnUnreadableFileNotACrash) {
  std::ofstream(File()) << R"({"float":{"F":1e400}})";
  LogCapture log;
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("F"));
  EXPECT_TRUE(log.Contains("unreadable"));
}

TEST_F(PrefsTest, SavedThroughATemporaryFileAndAFailedWriteIsLoggedOnceWithTheReason) {
  PlayerPrefs::SetInt("A", 1);
  PlayerPrefs::Save();
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));

  // A folder where the temporary file would go: every write fails the same way.
  std::filesystem::create_directory(File() + ".tmp");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    PlayerPrefs::SetInt("A", 2 + i);
    PlayerPrefs::Save();
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Is a directory"), std::string::npos) << log.lines()[0];
  std::filesystem::remove(File() + ".tmp");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("A", 0), 1);  // the last good file is whole
}

}  // namespace
}  // namespace tugbeat::test
