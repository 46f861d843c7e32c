#include "platform/engine/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/save_writer.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using eng::PlayerPrefs;

class PrefsTest : public EngineTest {
 protected:
  std::string File() const { return storage_.path() + "/prefs.json"; }
};

TEST_F(PrefsTest, ValuesPastTheirTypeReadAsAbsentAndTheRestLoads) {
  // 4294967296 is 2^32 and -2147483649 is one below the smallest 32-bit int. 1e300 fits a double
  // but not a float, which ends near 3.4e38.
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
  // 1e400 is too large even for a double, so the parse itself fails and the whole file is lost,
  // where 1e300 above costs just its own key.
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
  // The value changes each round so that Save has something new to write.
  for (int i = 0; i < 3; ++i) {
    PlayerPrefs::SetInt("A", 2 + i);
    PlayerPrefs::Save();
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Is a directory"), std::string::npos) << log.lines()[0];
  std::filesystem::remove(File() + ".tmp");
  // Memory holds 4 by now; Reload drops it and takes the 1 from the last save that worked.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("A", 0), 1);  // the last good file is whole
}

// As on the desktop: every save is written from the writer's thread, the last one wins, a
// failure is logged once and told through WriteProblem, and a quit waits for the write.
TEST_F(PrefsTest, BackgroundSavesLandInOrderOffTheMainThread) {
  eng::SaveWriter::SetBackgroundEverywhere(true);
  const long mainBefore = eng::SaveWriter::WritesOnThisThread();
  for (int i = 1; i <= 20; ++i) {
    PlayerPrefs::SetInt("A", i);
    PlayerPrefs::Save();
  }
  PlayerPrefs::Flush();
  EXPECT_EQ(eng::SaveWriter::WritesOnThisThread(), mainBefore);
  EXPECT_EQ(PlayerPrefs::WriteProblem(), "");

  std::filesystem::create_directory(File() + ".tmp");  // every write now fails
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    PlayerPrefs::SetInt("A", 100 + i);
    PlayerPrefs::Save();
    PlayerPrefs::Flush();
  }
  EXPECT_NE(PlayerPrefs::WriteProblem().find("Is a directory"), std::string::npos);
  int lines = 0;
  for (const auto& line : log.lines()) lines += line.find("Cannot save the preferences") == 0;
  EXPECT_EQ(lines, 1);
  std::filesystem::remove(File() + ".tmp");
  runtime_->Quit();  // saves once more, and waits for it
  eng::SaveWriter::SetBackgroundEverywhere(std::nullopt);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("A", 0), 102);
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndNamed) {
  std::ofstream(File()) << "not json";
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("A"));
  const std::string aside = storage_.path() + "/prefs.corrupt-1.json";
  EXPECT_EQ(PlayerPrefs::KeptAside(), aside);
  std::ifstream in(aside);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "not json");
}

}  // namespace
}  // namespace tugbeat::test
