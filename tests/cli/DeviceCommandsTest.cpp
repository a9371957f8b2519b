// lumicrate-cli devices and import --device as a user runs them, against libgphoto2's directory
// camera given with --port: the listing and its mark on the device an import reads, an import,
// the notice, a missing device, a mounted card that is no device, bad usage.
#include <gtest/gtest.h>

#include "import/ImportFixtures.h"
#include "support/CliRunner.h"
#include "support/LoopImage.h"

namespace lumicrate {
namespace {

using test::RunCli;

// Each test gets two separate scratch folders: camera is the root that libgphoto2's directory
// camera shows as the device, and dir holds the output and the card's mount point.
class DeviceCommandsTest : public test::ScratchHomeTest {
protected:
  // The --port value for the camera folder, and also the exact text the listing must print on its
  // ポート line.
  std::string Camera() const { return "disk:" + camera.Path().string(); }
  // Failing runs are checked by this folder, or a year folder under it, never appearing.
  std::string Output() const { return (dir / "out").string(); }

  test::TempDir camera;
  test::TempDir dir;
};

TEST_F(DeviceCommandsTest, DevicesListsTheCameraWithItsNamesAndMarksTheOneAnImportReads) {
  test::TempDir second;
  // Two ports give two devices in the order given; only [0] carries the ［取り込み対象］ mark, and each
  // device is named by its folder's last component, with Directory Browse as its description.
  const auto result = RunCli("devices --port " + Camera() + " --port disk:" + second.Path().string());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("カメラ・スマートフォン: 2\n  [0] " + camera.Path().filename().string() +
                               " ［取り込み対象］\n      説明: Directory Browse\n      ポート: " + Camera() + "\n" +
                               "  [1] " + second.Path().filename().string() + "\n      説明: Directory Browse\n"),
            std::string::npos)
      << result.output;
  // The removable-volume section is printed alongside the camera section.
  EXPECT_NE(result.output.find("リムーバブルボリューム: "), std::string::npos);
}

TEST_F(DeviceCommandsTest, AMountedCardIsNoCameraToListOrToImportFrom) {
  // An empty reason means a loop image can be made; any other text is why the test is skipped.
  if (const std::string why = test::LoopImage::Unavailable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const test::MountedCameraCard card(dir.Path());
  ASSERT_TRUE(card.Mounted());

  // With no --port, a mounted card must give a camera count of 0 and never appear as a mass
  // storage camera.
  auto result = RunCli("devices");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("カメラ・スマートフォン: 0\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Mass Storage Camera"), std::string::npos) << result.output;
  // A bare --device with nothing to find fails with exit code 1 and copies nothing.
  result = RunCli("import --device --output " + Output());
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("カメラ・スマートフォンが見つかりません。"), std::string::npos) << result.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/2015年"));
}

TEST_F(DeviceCommandsTest, ImportsFromTheCameraAndPrintsTheNoticeWhenItShowsNothing) {
  test::MakePhoto(camera / "DCIM/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  // Without --device, the import reads the given port, and the log names the device by its
  // description; the EXIF date 2015:06:21 gives the 2015年/06月/21日 folder.
  auto result = RunCli("import --port " + Camera() + " --output " + Output());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("取り込み元: デバイス「Directory Browse」"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("コピーファイルの数 = 1"), std::string::npos) << result.output;
  EXPECT_EQ(test::FilesUnder(dir / "out"), (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG"}));

  std::filesystem::remove_all(camera / "DCIM");
  // With DCIM removed the camera is empty, and the name in a different case still matches
  // Directory Browse; an empty device gives the notice with exit code 0.
  result = RunCli("import --device 'directory BROWSE' --port " + Camera() + " --output " + Output());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("お知らせ: 写真の枚数が０枚でした。"), std::string::npos) << result.output;
}

TEST_F(DeviceCommandsTest, AMissingDeviceIsNamedAndFails) {
  const auto result = RunCli("import --device 'No Such Phone' --port " + Camera() + " --output " + Output());
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("デバイス「No Such Phone」が見つかりません。"), std::string::npos) << result.output;
  // The unknown name is quoted, and the run stops before any copy line is written.
  EXPECT_EQ(result.output.find("コピー元 ="), std::string::npos) << "no copy was under way";
}

TEST_F(DeviceCommandsTest, BadUsageExitsWithTwo) {
  // Each of these must exit with 2 and print usage: a folder source with --device, --port without
  // a usable value, a port lacking the disk: prefix, a disk: folder that does not exist, and
  // devices given an option or an argument it does not take.
  const std::string cases[] = {
      "import " + dir.Path().string() + " --device --output " + Output(),
      "import --port --output " + Output(),
      "import --port /no/prefix --output " + Output(),
      "import --port disk:/no/such/folder --output " + Output(),
      "devices --device",
      "devices extra",
  };
  for (const std::string& arguments : cases) {
    const auto result = RunCli(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find("使い方"), std::string::npos) << arguments;
  }
  // No case gets as far as creating the output folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

} // namespace
} // namespace lumicrate
