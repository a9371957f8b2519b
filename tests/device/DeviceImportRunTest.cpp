// The device run against the directory camera: placement and dating like the folder run,
// duplicates on a second run, the notices, same-named files, switched-off kinds, a failed copy,
// a device that goes away mid-walk or mid-download, and which device a run reads.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/DeviceImportRun.h"
#include "import/DestinationLayout.h"
#include "support/DeviceFixture.h"

namespace lumicrate {
namespace {

// Runs DeviceImportRun against the directory camera of the DeviceTest base, with placement into a
// nested year/month/day layout under dir/Photos.
class DeviceImportRunTest : public test::DeviceTest {
protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The nested day layout is what gives every expected path its 2015年/06月/21日 shape.
    context.OutputFormatType = kNestedDayLayout;
    output = dir / "Photos";
  }

  HRESULT Run(Progress_CL& progress) {
    // The report is passed on each call, and its counts after a second run reflect that run alone
    // (0 copied, 4 duplicates).
    return DeviceImportRun(context, progress, output, notices, CameraQuery(), &report);
  }

  // Matching the " : " prefix and the CRLF ending makes this a whole-line match, so "= 0" cannot
  // match a line reading "= 40".
  bool LogHas(const std::string& line) const { return LogText().find(" : " + line + "\r\n") != std::string::npos; }

  std::filesystem::path output;
  test::RecordingNotices notices;
  DeviceImportReport report;
};

TEST_F(DeviceImportRunTest, CopiesEachPhotoIntoItsDateFolderAndASecondRunFindsThemAllDuplicates) {
  // The EXIF date (2015-06-21) wins over the device date (2020-01-02); the photo without EXIF, the
  // movie and the sound are placed by their device dates.
  const auto withExif = AddPhoto("DCIM/100APPLE/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 2));
  const auto noExif = AddPhoto("DCIM/100APPLE/IMG_0002.JPG", "", 2, test::LocalTime(2016, 8, 9, 10));
  const auto movie = AddFile("DCIM/100APPLE/IMG_0003.MOV", "movie bytes", test::LocalTime(2017, 11, 30, 23));
  const auto sound = AddFile("DCIM/100APPLE/MEMO_0004.WAV", "sound bytes", test::LocalTime(2018, 2, 3));

  test::RecordingProgress progress;
  ASSERT_EQ(Run(progress), S_OK);
  EXPECT_EQ(test::FilesUnder(output), (std::vector<std::string>{
                                          "2015年/06月/21日/IMG_0001.JPG",
                                          "2016年/08月/09日/IMG_0002.JPG",
                                          "2017年/11月/30日/IMG_0003.MOV",
                                          "2018年/02月/03日/MEMO_0004.WAV",
                                      }));
  EXPECT_EQ(test::ReadBytes(output / "2015年/06月/21日/IMG_0001.JPG"), test::ReadBytes(withExif));
  EXPECT_EQ(test::ReadBytes(output / "2016年/08月/09日/IMG_0002.JPG"), test::ReadBytes(noExif));
  EXPECT_EQ(test::ReadBytes(output / "2017年/11月/30日/IMG_0003.MOV"), "movie bytes");
  // The copy's modification time must equal the device's time for the file, not the time of the
  // copy.
  struct stat info {};
  ASSERT_EQ(::stat((output / "2016年/08月/09日/IMG_0002.JPG").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, test::LocalTime(2016, 8, 9, 10)) << "the copy keeps the device's date";
  // Root, storage, DCIM, 100APPLE and four files.
  EXPECT_EQ(report.inputFiles, 8);
  EXPECT_EQ(report.copiedFiles, 4);
  EXPECT_EQ(report.duplicates, 0);
  EXPECT_TRUE(LogHas("入力ファイルの数   = 8"));
  EXPECT_TRUE(LogHas("重複ファイルの数   = 0"));
  EXPECT_TRUE(LogHas("コピーファイルの数 = 4"));
  // Progress counts every object walked, folders included, so both the total and the final
  // position are 8, not 4.
  EXPECT_EQ(progress.GetTotal(), 8);
  EXPECT_EQ(progress.GetPosition(), 8);
  EXPECT_EQ(progress.texts.back(), "写真の取り込み中( 8 / 8 )");
  EXPECT_TRUE(notices.shown.empty());
  // The tmp folder under the data folder must be empty once the run ends.
  EXPECT_TRUE(std::filesystem::is_empty(DataFolder() / "tmp")) << "each temporary file goes after use";

  test::RecordingProgress again;
  // A second run into the same output finds all four files already there: it copies nothing and
  // counts 4 duplicates.
  ASSERT_EQ(Run(again), S_OK);
  EXPECT_EQ(report.duplicates, 4);
  EXPECT_EQ(report.copiedFiles, 0);
  EXPECT_EQ(test::FilesUnder(output).size(), 4u);
  EXPECT_TRUE(LogHas("重複ファイルの数   = 4"));
  // Since there are files on the device, no zero-photos notice is shown even though nothing new
  // was copied.
  EXPECT_TRUE(notices.shown.empty()) << "all photos already imported is not 'no photos'";
}

TEST_F(DeviceImportRunTest, ADeviceShowingNothingEndsWithTheNoticeForItsKind) {
  // An iPhone that does not trust the computer yet, and a locked phone, show no files.
  const struct {
    std::string model;
    std::string notice;
  } cases[] = {
      {test::kIPhoneModel,
       "写真の枚数が０枚でした。「このコンピュータを信頼しますか？」とiPhoneに表示されている場合は、"
       "「信頼」を選択してください。"},
      {test::kCameraModel, "写真の枚数が０枚でした。カメラやスマートフォンの画面がロックされている場合は、"
                           "ロックを解除してから、USBケーブルを接続し直してください。"},
  };
  for (const auto& c : cases) {
    notices.shown.clear();
    test::RecordingProgress progress;
    ASSERT_EQ(
        DeviceImportRun(context, progress, output, notices, {"", {test::StandIn(c.model, camera.Path())}}, &report),
        S_OK);
    EXPECT_EQ(report.inputFiles, 2) << "the root and the storage";
    EXPECT_TRUE(LogHas("重複ファイルの数   = 0"));
    EXPECT_TRUE(LogHas("コピーファイルの数 = 0"));
    // Exactly one notice, titled お知らせ, ends an empty run.
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].first, "お知らせ");
    EXPECT_EQ(notices.shown[0].second, c.notice) << c.model;
  }
}

// Files that are present but all of switched-off kinds give kNoImportTargetsNotice, which points
// to the app settings, instead of the empty-device notice.
TEST_F(DeviceImportRunTest, FilesOfKindsThatAreNotImportedEndWithTheExtensionNoticeNotTheTrustOne) {
  // As an iPhone that shows only HEIC files: the directory camera lists only kinds libgphoto2
  // knows, so here the files are movies with the movie kind switched off.
  context.ImportMovies = 0;
  AddFile("DCIM/100APPLE/IMG_0001.MOV", "movie bytes", test::LocalTime(2020, 1, 1));
  AddFile("DCIM/100APPLE/IMG_0002.MOV", "more movie bytes", test::LocalTime(2020, 1, 1));
  test::RecordingProgress progress;
  ASSERT_EQ(Run(progress), S_OK);
  EXPECT_EQ(report.copiedFiles, 0);
  ASSERT_EQ(notices.shown.size(), 1u);
  EXPECT_EQ(notices.shown[0].first, "お知らせ");
  EXPECT_EQ(notices.shown[0].second, kNoImportTargetsNotice);
  EXPECT_NE(notices.shown[0].second.find("アプリ設定"), std::string::npos);
}

// june and juneAgain are byte-identical and both dated 2023:06:10, so the second one met counts as
// a duplicate; july shares their name but goes to 2023年/07月/20日, giving 2 copied and 1 duplicate.
TEST_F(DeviceImportRunTest, SameNamedPhotosInDifferentFoldersAreEachDatedAndPlacedOnTheirOwn) {
  // Same size and same device date: only their EXIF dates and pixels tell them apart.
  const std::time_t modified = test::LocalTime(2023, 8, 1);
  const auto june = AddPhoto("202306__/IMG_0001.JPG", "2023:06:10 08:00:00", 1, modified);
  const auto july = AddPhoto("202307__/IMG_0001.JPG", "2023:07:20 08:00:00", 2, modified);
  const auto juneAgain = AddPhoto("202307__/Backup/IMG_0001.JPG", "2023:06:10 08:00:00", 1, modified);
  ASSERT_EQ(test::ReadBytes(june), test::ReadBytes(juneAgain));

  test::RecordingProgress progress;
  ASSERT_EQ(Run(progress), S_OK);
  EXPECT_EQ(test::FilesUnder(output),
            (std::vector<std::string>{"2023年/06月/10日/IMG_0001.JPG", "2023年/07月/20日/IMG_0001.JPG"}));
  // The same-named July photo keeps its own bytes and is not replaced by a June one.
  EXPECT_EQ(test::ReadBytes(output / "2023年/07月/20日/IMG_0001.JPG"), test::ReadBytes(july));
  EXPECT_EQ(report.copiedFiles, 2);
  EXPECT_EQ(report.duplicates, 1);
}

TEST_F(DeviceImportRunTest, ASwitchedOffKindIsSkippedYetAdvancesTheProgress) {
  // With movies off, the walk still meets root, storage, DCIM and both files, so the position
  // reaches 5 while only the photo is copied.
  context.ImportMovies = 0;
  AddPhoto("DCIM/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  AddFile("DCIM/MVI_0002.MOV", "movie", test::LocalTime(2020, 1, 1));

  test::RecordingProgress progress;
  ASSERT_EQ(Run(progress), S_OK);
  EXPECT_EQ(test::FilesUnder(output), (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG"}));
  EXPECT_EQ(progress.GetPosition(), 5);
  EXPECT_EQ(progress.texts.back(), "写真の取り込み中( 5 / 5 )");
  EXPECT_TRUE(notices.shown.empty());
}

// A plain file named 2015年 where the year folder must go makes the copy into 2015年/06月/21日 fail.
TEST_F(DeviceImportRunTest, AFailedCopyEndsTheRunWithThreeLinesAndKeepsTheTemporaryFile) {
  const auto photo = AddPhoto("DCIM/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  // A file where the year folder must go.
  std::filesystem::create_directories(output);
  test::WriteBytes(output / "2015年", "in the way");

  test::RecordingProgress progress;
  const HRESULT hr = Run(progress);
  // The downloaded copy stays in tmp and is named as the failed source in both the log and the
  // report.
  EXPECT_TRUE(Failed(hr));
  const auto temporary = DataFolder() / "tmp" / "IMG_0001.JPG";
  EXPECT_EQ(test::ReadBytes(temporary), test::ReadBytes(photo));
  char code[64];
  // The HRESULT is printed as eight hex digits, matching how the log writes it.
  std::snprintf(code, sizeof code, "ファイルのコピーに失敗しました。 0x%08x\r\n", static_cast<unsigned>(hr));
  const std::string log = LogText();
  const size_t failed = log.find(code);
  ASSERT_NE(failed, std::string::npos) << log;
  const size_t source = log.find(" : コピー元 = " + temporary.string() + "\r\n", failed);
  const size_t destination =
      log.find(" : コピー先 = " + (output / "2015年/06月/21日/IMG_0001.JPG").string() + "\r\n", source);
  EXPECT_NE(source, std::string::npos);
  ASSERT_NE(destination, std::string::npos);
  // Finding the CRLF after the destination line at the very end of the log proves nothing was
  // logged after the three failure lines.
  EXPECT_EQ(log.find("\r\n", destination) + 2, log.size()) << "the run ends with those lines";
  EXPECT_EQ(report.failedSource, temporary);
  // Root, storage and DCIM are counted; the photo that failed is not.
  EXPECT_EQ(progress.GetPosition(), 3) << "the failed object is not counted as handled";
}

TEST_F(DeviceImportRunTest, WithTmpOnAnotherFileSystemEachObjectIsWrittenOnlyIntoTheOutput) {
  // A tmp that cannot be written at all: an object written there would end the run.
  const auto readOnlyTmp = dir / "read-only-tmp";
  std::filesystem::create_directories(readOnlyTmp);
  // The run needs root and a successful read-only tmpfs mount; otherwise the test is skipped.
  if (::geteuid() != 0 || ::mount("tmpfs", readOnlyTmp.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "a tmp on a file system of its own needs root to mount a tmpfs";
  }
  struct Unmount {
    std::filesystem::path path;
    // A lazy detach at scope exit unmounts the tmpfs even when an assertion fails first.
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{readOnlyTmp};
  // Pointing TempFolder at the read-only mount would end the run if any object were written there,
  // so success shows downloads go only under the output.
  context.TempFolder = readOnlyTmp;
  const auto first = AddPhoto("DCIM/100APPLE/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 2));
  const auto second = AddPhoto("DCIM/100APPLE/IMG_0002.JPG", "2016:07:08 09:10:11", 2, test::LocalTime(2020, 1, 2));

  test::RecordingProgress progress;
  ASSERT_EQ(Run(progress), S_OK);
  EXPECT_EQ(test::FilesUnder(output),
            (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG", "2016年/07月/08日/IMG_0002.JPG"}));
  EXPECT_EQ(test::ReadBytes(output / "2015年/06月/21日/IMG_0001.JPG"), test::ReadBytes(first));
  EXPECT_EQ(test::ReadBytes(output / "2016年/07月/08日/IMG_0002.JPG"), test::ReadBytes(second));
  EXPECT_EQ(report.copiedFiles, 2);
  EXPECT_TRUE(std::filesystem::is_empty(readOnlyTmp));
  // The staging folder the objects pass through inside the output is removed when the run ends.
  EXPECT_FALSE(std::filesystem::exists(output / ".lumicrate-staging")) << "the objects' folder goes with the run";
}

// A progress display that removes a folder of the camera (the whole camera: an unplug) when the
// run shows a text beginning with trigger.
class UnplugAt : public test::RecordingProgress {
public:
  // trigger is matched as a prefix of each progress text; camera is the path removed when it
  // matches.
  UnplugAt(std::string trigger, std::filesystem::path camera)
      : trigger_(std::move(trigger)), camera_(std::move(camera)) {}

protected:
  // The base records the text first, so texts stays complete; the removal then happens while the
  // run is still partway through the step that showed the text.
  void TextChanged(const std::string& text) override {
    RecordingProgress::TextChanged(text);
    if (text.starts_with(trigger_)) {
      std::filesystem::remove_all(camera_);
    }
  }

private:
  std::string trigger_;
  std::filesystem::path camera_;
};

// Pulling the device during the walk must leave nothing copied; pulling it at the text for the
// fifth object must leave exactly one file.
TEST_F(DeviceImportRunTest, ADeviceUnpluggedMidWalkOrMidDownloadEndsTheRunWithAnError) {
  struct Case {
    const char* trigger;
    size_t copiedBefore;
  };
  // Objects: root, storage, DCIM, 100APPLE, then the two photos; the fifth is the first photo.
  for (const Case& c : {Case{"デバイスの内容を確認中", 0}, Case{"写真の取り込み中( 5 /", 1}}) {
    SCOPED_TRACE(c.trigger);
    // Each case starts afresh: the output is cleared, the photos are re-added because the previous
    // case removed the camera folder, and the log is deleted so LogHas sees only this run.
    std::filesystem::remove_all(output);
    AddPhoto("DCIM/100APPLE/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
    AddPhoto("DCIM/100APPLE/IMG_0002.JPG", "2015:06:22 14:03:09", 2, test::LocalTime(2020, 1, 1));
    std::filesystem::remove(DataFolder() / "log.txt");

    UnplugAt progress(c.trigger, camera.Path());
    const HRESULT hr = Run(progress);
    EXPECT_TRUE(Failed(hr));
    char line[64];
    // The failure line carries the same HRESULT the run returned.
    std::snprintf(line, sizeof line, "オブジェクトの取得に失敗(0x%08x)", static_cast<unsigned>(hr));
    EXPECT_TRUE(LogHas(line)) << LogText();
    // A run broken off by the device leaving writes no counts and shows no notice.
    EXPECT_EQ(LogText().find("コピーファイルの数"), std::string::npos) << "a broken-off run reports no counts";
    EXPECT_EQ(test::FilesUnder(output).size(), c.copiedBefore) << "what was copied before stays";
    EXPECT_TRUE(notices.shown.empty());
    // The tmp folder is left with no files even though a download was under way.
    EXPECT_TRUE(test::FilesUnder(DataFolder() / "tmp").empty());
  }
}

TEST_F(DeviceImportRunTest, AFolderTheDeviceCannotListLeavesOutOnlyWhatIsInIt) {
  AddPhoto("DCIM/100APPLE/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  AddPhoto("DCIM/101APPLE/IMG_0002.JPG", "2015:06:22 14:03:09", 2, test::LocalTime(2020, 1, 1));
  // Objects: root, storage, DCIM; once DCIM is listed, 100APPLE goes before it is listed itself.
  UnplugAt progress("デバイスの内容を確認中( 3 )", camera / "DCIM/100APPLE");
  // A folder that cannot be listed does not fail the run: 6 objects are counted (root, storage,
  // DCIM, both folders and the one remaining photo) and 1 file is copied.
  ASSERT_EQ(Run(progress), S_OK) << LogText();
  EXPECT_EQ(test::FilesUnder(output), (std::vector<std::string>{"2015年/06月/22日/IMG_0002.JPG"}));
  EXPECT_TRUE(LogHas("入力ファイルの数   = 6"));
  EXPECT_TRUE(LogHas("コピーファイルの数 = 1"));
  // No object failure is logged for the folder that could not be listed.
  EXPECT_EQ(LogText().find("オブジェクトの取得に失敗"), std::string::npos);
}

TEST_F(DeviceImportRunTest, OnlyTheDeviceWithTheWantedDescriptionIsRead) {
  test::TempDir other;
  test::MakePhoto(other / "DCIM/IMG_0009.JPG", "2011:01:01 00:00:00", 9);
  AddPhoto("DCIM/IMG_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  // The first port is also a directory camera, but it is named Mass Storage Camera; only the port
  // with kCameraDescription is read, so the 2011 photo in it is never copied.
  const DeviceQuery query{
      test::kCameraDescription,
      {{"Mass Storage Camera", "disk:" + other.Path().string(), {}}, DirectoryCamera(camera.Path())}};
  test::RecordingProgress progress;
  ASSERT_EQ(DeviceImportRun(context, progress, output, notices, query, &report), S_OK);
  EXPECT_EQ(test::FilesUnder(output), (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG"}));
}

// An iPhone model is read even when listed after a camera; without one, the first camera in the
// list (nikon) is read, not canon.
TEST_F(DeviceImportRunTest, AnIPhoneIsReadBeforeAnyCameraAndWithoutOneTheFirstCamera) {
  test::TempDir phone;
  test::TempDir second;
  AddPhoto("DCIM/100NIKON/DSC_0001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  test::MakePhoto(phone / "IMG_0001.JPG", "2016:07:01 10:00:00", 2);
  test::MakePhoto(second / "IMG_0002.JPG", "2017:08:02 10:00:00", 3);
  const DevicePort nikon = test::StandIn(test::kCameraModel, camera.Path());
  const DevicePort iPhone = test::StandIn(test::kIPhoneModel, phone.Path());
  const DevicePort canon = test::StandIn("Canon EOS R5", second.Path());
  const struct {
    std::vector<DevicePort> devices;
    std::vector<std::string> files;
  } cases[] = {
      {{nikon, iPhone, canon}, {"2016年/07月/01日/IMG_0001.JPG"}},
      {{nikon, canon}, {"2015年/06月/21日/DSC_0001.JPG"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(output);
    test::RecordingProgress progress;
    ASSERT_EQ(DeviceImportRun(context, progress, output, notices, {"", c.devices}, &report), S_OK);
    // deviceFound is set whichever device the choice lands on.
    EXPECT_TRUE(report.deviceFound);
    EXPECT_EQ(test::FilesUnder(output), c.files);
  }
}

// The whole storage is walked, not only DCIM, so files under PRIVATE and AVCHD are placed by their
// device dates too.
TEST_F(DeviceImportRunTest, EveryFolderOfACamerasStorageIsRead) {
  // A camera keeps photos in DCIM and its movies in PRIVATE/M4ROOT or AVCHD.
  AddPhoto("DCIM/100MSDCF/DSC00001.JPG", "2015:06:21 14:03:09", 1, test::LocalTime(2020, 1, 1));
  AddFile("PRIVATE/M4ROOT/CLIP/C0001.MP4", "mp4 movie", test::LocalTime(2021, 2, 3));
  AddFile("AVCHD/BDMV/STREAM/00000.MTS", "avchd movie", test::LocalTime(2022, 3, 4));
  test::RecordingProgress progress;
  ASSERT_EQ(DeviceImportRun(context, progress, output, notices, {"", {test::StandIn("Sony ILCE-7M3", camera.Path())}},
                            &report),
            S_OK);
  EXPECT_EQ(test::FilesUnder(output),
            (std::vector<std::string>{"2015年/06月/21日/DSC00001.JPG", "2021年/02月/03日/C0001.MP4",
                                      "2022年/03月/04日/00000.MTS"}));
  EXPECT_TRUE(notices.shown.empty());
}

TEST_F(DeviceImportRunTest, WithoutTheWantedDeviceTheRunFailsBeforeTouchingTheOutput) {
  test::RecordingProgress progress;
  const DeviceQuery query{"No Such Device", CameraPorts()};
  // With no device matching the description, the run returns E_FAIL, logs its 0x80004005 value,
  // creates no output folder and shows no notice.
  EXPECT_EQ(DeviceImportRun(context, progress, output, notices, query, &report), E_FAIL);
  EXPECT_TRUE(LogHas("デバイス番号の取得に失敗(0x80004005)"));
  EXPECT_FALSE(report.deviceFound);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_TRUE(notices.shown.empty());
}

} // namespace
} // namespace lumicrate
