// The one road to a run: the mode chooses the run, the start and end lines frame it in the
// log, and an output folder that cannot be made ends it before it begins.
#include <gtest/gtest.h>

#include "app/ActivityLog.h"
#include "app/Inifile_CL.h"
#include "import/ImportFixtures.h"
#include "run/SelectedRun.h"
#include "support/DeviceFixture.h"

namespace lumicrate {
namespace {

class SelectedRunTest : public test::ImportTest {
protected:
  // OutputFormatType 13 is the layout whose folders the expected paths below spell out; the
  // temporary folder under the data folder is made ahead of the run.
  void SetUp() override {
    ImportTest::SetUp();
    context.OutputFormatType = 13;
    context.OutputFolder = dir / "out";
    context.TempFolder = DataFolder() / "tmp";
    std::filesystem::create_directories(context.TempFolder);
    // One photo dated 21 June 2015, which the expected output path 2015年/06月/21日 follows.
    test::MakePhoto(dir / "card/DCIM/100/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  }
  test::RecordingProgress progress;
  test::RecordingNotices notices;
  SelectedRunReport report;
};

TEST_F(SelectedRunTest, DriveFolderAndUnknownModesRunTheFolderImport) {
  // 9 is none of the listed modes and still reaches the folder import, as Drive and Folder do.
  for (const ImportMode mode : {ImportMode::Drive, ImportMode::Folder, static_cast<ImportMode>(9)}) {
    context.Mode = mode;
    context.SourceFolder = dir / "card";
    // The output and the report are reset each round, so each mode's count and file list stand on
    // their own.
    std::filesystem::remove_all(context.OutputFolder);
    report = {};
    EXPECT_EQ(RunSelectedImport(context, progress, notices, {}, &report), 0);
    EXPECT_TRUE(report.started);
    EXPECT_EQ(report.copiedFiles, 1);
    EXPECT_EQ(test::FilesUnder(context.OutputFolder), (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG"}));
  }
}

TEST_F(SelectedRunTest, TheLogFramesTheRun) {
  context.Mode = ImportMode::Folder;
  context.SourceFolder = dir / "card";
  ASSERT_EQ(RunSelectedImport(context, progress, notices), 0);
  const std::string log = LogText();
  // The four lines must appear in this order; only the end is asserted present, and a missing
  // earlier line gives npos, which fails the comparison after it.
  const size_t start = log.find("写真取り込み(開始)");
  const size_t folder = log.find("出力フォルダ = " + context.OutputFolder.string());
  const size_t counts = log.find("コピーファイルの数 = 1");
  const size_t end = log.find("写真取り込み(終了)");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_LT(start, folder);
  EXPECT_LT(folder, counts);
  EXPECT_LT(counts, end);
}

TEST_F(SelectedRunTest, AlbumModeBuildsTheAlbum) {
  context.Mode = ImportMode::Album;
  context.SourceFolder = dir / "card";
  // An album needs a subfolder beside PhotoAlbum, so a year folder is made first; nothing is
  // copied from the source.
  std::filesystem::create_directories(context.OutputFolder / "2015年");
  EXPECT_EQ(RunSelectedImport(context, progress, notices, {}, &report), 0);
  EXPECT_TRUE(std::filesystem::exists(context.OutputFolder / "PhotoAlbum" / "index.html"));
  EXPECT_EQ(report.copiedFiles, 0) << "nothing is imported";
}

TEST_F(SelectedRunTest, DeviceModeReadsTheDevice) {
  context.Mode = ImportMode::Device;
  // Device mode ignores SourceFolder and reads the camera named in the query.
  const DeviceQuery query{"Directory Browse", {DirectoryCamera(dir / "card")}};
  EXPECT_EQ(RunSelectedImport(context, progress, notices, query, &report), 0);
  EXPECT_TRUE(report.deviceFound);
  EXPECT_EQ(report.copiedFiles, 1);
}

TEST_F(SelectedRunTest, AnOutputFolderThatCannotBeMadeEndsTheRunBeforeItBegins) {
  // A regular file where a folder is needed makes creating dir/file/out fail; the result is the
  // 0x8007-form HRESULT with code 267, the report never starts, yet the end line is still logged.
  test::WriteBytes(dir / "file", "not a folder");
  context.Mode = ImportMode::Folder;
  context.SourceFolder = dir / "card";
  context.OutputFolder = dir / "file" / "out";
  const HRESULT hr = RunSelectedImport(context, progress, notices, {}, &report);
  EXPECT_EQ(static_cast<std::uint32_t>(hr), 0x80070000u | 267u) << std::hex << hr;
  EXPECT_FALSE(report.started);
  EXPECT_NE(LogText().find("写真取り込み(終了)"), std::string::npos);
}

TEST_F(SelectedRunTest, TheStoredOutputFolderIsReadFromAppInfo) {
  // With no key the result is empty; the written value, non-ASCII included, is read back
  // unchanged.
  EXPECT_EQ(StoredOutputFolder(Settings()), "");
  Settings().WriteString("APP_INFO", "OutputFolder", "/home/a/写真");
  EXPECT_EQ(StoredOutputFolder(Settings()), "/home/a/写真");
}

} // namespace
} // namespace lumicrate
