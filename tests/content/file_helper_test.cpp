/*
 * Checks how FileHelper reads, saves and replaces files, using the fixture's temporary storage
 * folder. An empty path or a missing file gives an empty result, while a read or write that fails
 * for another reason throws. ReplaceFile is also stopped between writing its temporary file and
 * renaming it, to show that the old contents survive.
 */
#include "content/file_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_fixture.h"

namespace tugbeat::test {
namespace {

using Core::FileHelper;
namespace fs = std::filesystem;

using FileHelperTest = ContentTest;

TEST_F(FileHelperTest, TextComesBackUnchangedByteOrderMarkIncluded) {
  // The text opens with a byte order mark and holds two- and three-byte UTF-8 characters, so
  // stripping or re-encoding would change it.
  const std::string text = "\xEF\xBB\xBF{\"name\": \"Zo\xC3\xAB \xE2\x99\xAA\"}\n";
  WriteText(StoragePath("note.json"), text);
  // The last argument tells whether the path is already full (true) or relative to the storage
  // folder (false).
  EXPECT_EQ(FileHelper::LoadFileWithPassword("note.json", "", false), text);
  EXPECT_EQ(FileHelper::LoadFileWithPassword(StoragePath("note.json"), "", true), text);
}

TEST_F(FileHelperTest, SaveFileCreatesMissingFoldersAndReturnsTheFullPath) {
  // Zero and bytes above 127 would show damage if the data were handled as text.
  const std::vector<uint8_t> bytes{0, 1, 2, 250, 255};
  auto path = FileHelper::SaveFile(bytes, "AssetBundles/LevelCustom/veil", false);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, storage_.path() + "/AssetBundles/LevelCustom/veil");
  EXPECT_EQ(FileHelper::LoadFile(*path, true), bytes);
  EXPECT_EQ(FileHelper::GetWritablePath("AssetBundles/x"), storage_.path() + "/AssetBundles/x");
}

TEST_F(FileHelperTest, EmptyOrMissingPathsGiveNothing) {
  EXPECT_FALSE(FileHelper::LoadFile("", true));
  EXPECT_FALSE(FileHelper::LoadFile("", false));
  EXPECT_FALSE(FileHelper::LoadFile("missing.bin", false));
  EXPECT_FALSE(FileHelper::LoadFileWithPassword("missing.bin", "", false));
  EXPECT_FALSE(FileHelper::SaveFile({}, "", false));
}

TEST_F(FileHelperTest, WriteErrorsReachTheCaller) {
  // A plain file holds the name that the save needs for its folder, so the folder cannot be
  // created.
  WriteText(StoragePath("blocker"), "a file where a folder should be");
  const std::vector<uint8_t> bytes{1};
  EXPECT_ANY_THROW(FileHelper::SaveFile(bytes, "blocker/inside.bin", false));
  fs::create_directories(StoragePath("folder"));
  // The folder exists, so it does not count as missing and the load throws instead of returning
  // nothing.
  EXPECT_THROW(FileHelper::LoadFile("folder", false), std::runtime_error);
}

TEST_F(FileHelperTest, ReplaceFileSwapsTheWholeFileOrNothing) {
  const std::string path = StoragePath("save.json");
  WriteText(path, "old");
  FileHelper::ReplaceFile("new contents", path);
  EXPECT_EQ(ReadText(path), "new contents");

  // The process dies after the new bytes are on disk but before they take the name.
  FileHelper::ReplaceHooks crash;
  crash.beforeRename = [](const std::string& temp) {
    EXPECT_EQ(ReadText(temp), "half-way");
    throw std::runtime_error("killed");
  };
  EXPECT_THROW(FileHelper::ReplaceFile("half-way", path, crash), std::runtime_error);
  EXPECT_EQ(ReadText(path), "new contents");
  // The exception path removes the temporary file. A killed process could not, which is the
  // situation set up next.
  EXPECT_FALSE(fs::exists(FileHelper::TempPathFor(path)));

  // A temporary file left behind by a real crash does not get in the way of the next write.
  WriteText(FileHelper::TempPathFor(path), "stale leftovers that are longer");
  // The leftover is longer than "third", so writing over it without truncating would leave a
  // visible tail.
  FileHelper::ReplaceFile("third", path);
  EXPECT_EQ(ReadText(path), "third");
  EXPECT_FALSE(fs::exists(FileHelper::TempPathFor(path)));
}

}  // namespace
}  // namespace tugbeat::test
