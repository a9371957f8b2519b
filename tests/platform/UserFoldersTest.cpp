// The documents and pictures folders from user-dirs.dirs, as xdg-user-dir finds them, and where a
// folder chooser opens.
#include <gtest/gtest.h>

#include "platform/UserFolders.h"
#include "support/TestSupport.h"

namespace lumicrate {
namespace {

// Checks DocumentsFolder and PicturesFolder against user-dirs.dirs files written into a scratch
// home, including when XDG_CONFIG_HOME moves the file. Rejected entries fall back to
// $HOME/Documents or $HOME/Pictures. It also checks where FolderChooserStart opens: the given
// folder, else an existing Pictures folder, else home.
class UserFoldersTest : public test::ScratchHomeTest {};

TEST_F(UserFoldersTest, ReadsXdgDocumentsDir) {
  const struct {
    const char* name;
    const char* file; // nullptr: no user-dirs.dirs at all
    std::string expected;
  } cases[] = {
      {"no file", nullptr, "$HOME/Documents"},
      {"relative to home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n",
       "$HOME/ドキュメント"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"escaped", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$1\"\n", "$HOME/My \"Docs\" $1"},
      {"switched off", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "$HOME"},
      {"the last one wins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\n  XDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "$HOME/b"},
      {"comment, relative and unquoted ignored",
       "# XDG_DOCUMENTS_DIR=\"/x\"\nXDG_DOCUMENTS_DIR=\"docs\"\nXDG_DOCUMENTS_DIR=/y\nXDG_DOCUMENTS_DIR=\"/z\n",
       "$HOME/Documents"},
      {"$HOMEX is not $HOME", "XDG_DOCUMENTS_DIR=\"$HOMEX/d\"\n", "$HOME/Documents"},
  };
  const std::filesystem::path config = Home() / ".config";
  std::filesystem::create_directories(config);
  for (const auto& c : cases) {
    // Removed before each case so a previous case's file cannot leak into one that has none.
    std::filesystem::remove(config / "user-dirs.dirs");
    if (c.file) {
      test::WriteBytes(config / "user-dirs.dirs", c.file);
    }
    std::string expected = c.expected;
    // Expected values starting with $HOME get the scratch home; substr(5) drops those five
    // characters, e.g. "$HOME/b" becomes Home() + "/b".
    if (expected.rfind("$HOME", 0) == 0) {
      expected = Home().string() + expected.substr(5);
    }
    EXPECT_EQ(DocumentsFolder(), std::filesystem::path(expected)) << c.name;
  }
}

TEST_F(UserFoldersTest, FollowsXdgConfigHome) {
  const std::filesystem::path config = Home() / "elsewhere";
  std::filesystem::create_directories(config);
  test::WriteBytes(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(DocumentsFolder(), Home() / "Docs");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(UserFoldersTest, AChooserOpensAtTheGivenFolderElsePicturesElseHome) {
  const std::filesystem::path config = Home() / ".config";
  std::filesystem::create_directories(config);
  test::WriteBytes(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/画像\"\n");
  EXPECT_EQ(PicturesFolder(), Home() / "画像");
  const std::filesystem::path output = Home() / "out";
  // Neither out nor 画像 exists yet, so even the empty argument falls back to home.
  EXPECT_EQ(FolderChooserStart(output), Home()) << "neither the folder nor Pictures exists yet";
  EXPECT_EQ(FolderChooserStart(""), Home());
  std::filesystem::create_directories(Home() / "画像");
  EXPECT_EQ(FolderChooserStart(output), Home() / "画像");
  EXPECT_EQ(FolderChooserStart(""), Home() / "画像");
  std::filesystem::create_directories(output);
  // Once the output folder exists it wins over Pictures.
  EXPECT_EQ(FolderChooserStart(output), output);
  test::WriteBytes(Home() / "file", "");
  EXPECT_EQ(FolderChooserStart(Home() / "file"), Home() / "画像") << "a file is no folder";
  std::filesystem::remove(config / "user-dirs.dirs");
  // With no user-dirs.dirs the default name Pictures under home is used.
  EXPECT_EQ(PicturesFolder(), Home() / "Pictures");
}

} // namespace
} // namespace lumicrate
