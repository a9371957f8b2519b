// Cards, iPhones and cameras arriving at the real main window, through its event loop on the
// offscreen platform: loop-mounted images stand in for cards (as root), a pipe for udev and the
// directory camera for an iPhone or a camera, a private bus for logind.
// GLib's headers name a struct field "signals", which Qt's keyword macro would rewrite: first.
#include "support/TestBus.h"

#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "app/ActivityLog.h"
#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "import/ImportFixtures.h"
#include "support/DeviceFixture.h"
#include "support/LoopImage.h"
#include "support/PipeUsbSource.h"
#include "ui/MainWindowFixture.h"
#include "ui/progress/MyConvertStartProgress_CL.h"

namespace lumicrate::test {
namespace {

class RecordingNotifier : public DesktopNotifier {
public:
  void Notify(const std::string& appName, const std::string& summary, const std::string& body) override {
    shown.push_back(appName + " " + summary + " " + body);
  }
  std::vector<std::string> shown;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

class ArrivalWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Settings().WriteString("APP_INFO", "OutputFolder", (dir / "out").string());
    // Where start-up puts it: the device run passes each photo through it.
    Context().TempFolder = DataFolder() / "tmp";
  }

  void OpenWindow() {
    ui::MainWindow_CL::Seams seams{desktop, desktop, desktop, SystemClock()};
    seams.usbEvents = &usb;
    seams.deviceQuery = [this] { return plugged ? DeviceQuery{"", devices} : DeviceQuery{}; };
    seams.notifier = &notifier;
    seams.programInFront = [this] { return inFront; };
    Open(seams);
  }
  std::string LogText() const { return ReadUtf16File(DataFolder() / "log.txt"); }
  // Connects the devices as udev announces it, with the answer the question will get.
  void PlugIn(bool answer) {
    plugged = true;
    desktop.answers = {answer};
    usb.Announce("add");
  }
  static QString Question(const std::string& deviceName) {
    return QString::fromStdString("デバイス\"" + deviceName + "\"が接続されました。");
  }
  int Logged(const std::string& line) const { return Count(LogText(), " : " + line + "\r\n"); }
  std::vector<QString> BoxTexts() const {
    std::vector<QString> texts;
    for (const ShownBox& box : desktop.Boxes()) {
      texts.push_back(box.text);
    }
    return texts;
  }
  // A card's files in dir/name/files (photos in DCIM when withPhotos) and its mount point.
  std::filesystem::path Card(const std::string& name, bool withPhotos) {
    std::filesystem::create_directories(dir / name / "files");
    std::filesystem::create_directories(dir / name / "mnt");
    if (withPhotos) {
      std::filesystem::create_directories(dir / name / "files/DCIM/100CANON");
      MakePhoto(dir / name / "files/DCIM/100CANON/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
      MakePhoto(dir / name / "files/DCIM/100CANON/IMG_0002.JPG", "2016:01:02 08:00:00", 2);
    }
    return dir / name;
  }
  void Settle() {
    WaitFor([] { return false; }, 300);
  }

  TempDir dir;
  TempDir camera;
  // What the device looks see while plugged (before the window opens, or changed only while
  // unplugged): the camera folder as an iPhone unless told otherwise.
  std::vector<DevicePort> devices{StandIn(kIPhoneModel, camera.Path())};
  std::atomic<bool> plugged = false;
  bool inFront = true;
  PipeUsbSource usb;
  RecordingNotifier notifier;
};

// Cards are loop-mounted images, so these need root.
class CardWindowTest : public ArrivalWindowTest {
protected:
  void SetUp() override {
    ArrivalWindowTest::SetUp();
    if (const std::string why = LoopImage::Unavailable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
  }
  // An attached image of a card with two photos in DCIM, or of a disk without any; it mounts
  // on dir/name/mnt.
  LoopImage& Image(const std::string& name, bool withPhotos) {
    const std::filesystem::path folder = Card(name, withPhotos);
    images.push_back(std::make_unique<LoopImage>(folder / "files", dir / (name + ".img")));
    EXPECT_TRUE(images.back()->Attached());
    return *images.back();
  }

  std::vector<std::unique_ptr<LoopImage>> images;
};

TEST_F(CardWindowTest, ACameraCardIsImportedAfterYesAndCardsMeanwhileAreNot) {
  LoopImage& firstImage = Image("first", true);
  LoopImage& secondImage = Image("second", true);
  LoopImage& thirdImage = Image("third", true);
  const std::filesystem::path first = dir / "first";
  const std::filesystem::path second = dir / "second";
  const std::filesystem::path third = dir / "third";

  // logind on a bus of the test's own, where dbus-daemon is there.
  TestBus bus;
  std::unique_ptr<LogindStandIn> logind;
  std::unique_ptr<ScopedBusAddress> address;
  if (!bus.Address().empty()) {
    logind = std::make_unique<LogindStandIn>(bus.Address());
    address = std::make_unique<ScopedBusAddress>(bus.Address());
  }

  OpenWindow();
  desktop.answers = {true};
  desktop.whileShown = [&](QWidget*) {
    if (desktop.Boxes().size() == 1) {
      // A second card while the question is open.
      ASSERT_TRUE(secondImage.Mount(second / "mnt"));
      ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVICEARRIVAL") == 2; }));
    }
  };
  // A third card while the run goes, as soon as the progress window shows.
  bool progressShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!progressShown && widget->isVisible() && dynamic_cast<ui::MyConvertStartProgress_CL*>(widget)) {
        progressShown = true;
        EXPECT_TRUE(thirdImage.Mount(third / "mnt"));
      }
    }
  });
  watch.start(1);

  testing::internal::CaptureStdout();
  ASSERT_TRUE(firstImage.Mount(first / "mnt"));
  ASSERT_TRUE(WaitFor([&] { return BoxTexts().size() == 2; }));
  watch.stop();
  Settle();
  const std::string mountPoint = (first / "mnt").string();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{
                            QString::fromStdString("デバイス\"(" + mountPoint +
                                                   ")\"が接続されました。\r\n"
                                                   "写真、動画ファイルの取り込みを開始しますか？\r\n\r\n"
                                                   "(iPhoneの場合は、「このコンピュータを信頼しますか？」と"
                                                   "iPhoneに表示されていますので、「信頼」を選択しておいてください。)"
                                                   "\r\n"),
                            QStringLiteral("写真の取り込みが完了しました。")}));
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(notifier.shown.empty()) << "the program was in front when the run ended";
  EXPECT_EQ(FilesUnder(dir / "out"),
            (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG", "2016年/01月/02日/IMG_0002.JPG"}));
  EXPECT_EQ(Logged("DBT_DEVICEARRIVAL"), 3);
  EXPECT_EQ(Context().ReadyForImport, 1);
  if (logind) {
    EXPECT_EQ(logind->Calls(), std::vector<std::string>{"sleep ルミクレート 写真の取り込み中 block"});
    EXPECT_TRUE(logind->Released()) << "the sleep lock goes with the run";
  }

  firstImage.Unmount();
  ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVICEREMOVECOMPLETE") == 1; }));
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("DBT_DEVICEARRIVAL\n" + mountPoint + "ドライブ\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("DBT_DEVICEREMOVECOMPLETE\n" + mountPoint + "ドライブ(削除)\n"), std::string::npos) << trace;
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(CardWindowTest, TwoCardsInOneChangeAndAPlainDiskStartNothing) {
  LoopImage& aImage = Image("a", true);
  LoopImage& bImage = Image("b", true);
  LoopImage& plainImage = Image("plain", false);
  OpenWindow();

  ASSERT_TRUE(plainImage.Mount(dir / "plain/mnt"));
  Settle();
  EXPECT_EQ(Logged("DBT_DEVICEARRIVAL"), 0);
  // Both mounted before the window hears of either.
  ASSERT_TRUE(aImage.Mount(dir / "a/mnt"));
  ASSERT_TRUE(bImage.Mount(dir / "b/mnt"));
  ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVICEARRIVAL") == 1; }));
  Settle();
  EXPECT_TRUE(desktop.Boxes().empty());
  EXPECT_EQ(Context().ReadyForImport, 1);
}

TEST_F(CardWindowTest, AMountedCardIsOfferedAsADriveAndNeverAsADevice) {
  LoopImage& image = Image("card", true);
  OpenWindow();
  ASSERT_TRUE(WaitFor([&] { return Logged("DeviceCount = 0") == 1; }));
  desktop.answers = {false};
  // A card reader plugged in: udev announces it, and its card is mounted.
  ASSERT_TRUE(image.Mount(dir / "card/mnt"));
  usb.Announce("add");
  ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVNODES_CHANGED") == 1 && Logged("DeviceCount = 0") == 3; }));
  Settle();
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(BoxTexts().at(0).startsWith(QString::fromStdString("デバイス\"(" + (dir / "card/mnt").string() + ")\"")))
      << BoxTexts().at(0).toStdString();
  EXPECT_EQ(Context().DevicePresent, 0);
  EXPECT_EQ(LogText().find("Mass Storage Camera"), std::string::npos);
}

// The directory camera connected as an iPhone and as a camera: either is offered once it
// arrives, named as the question names it.
class DeviceWindowTest : public ArrivalWindowTest, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override {
    ArrivalWindowTest::SetUp();
    devices = {StandIn(GetParam(), camera.Path())};
  }
  std::string DeviceName() const { return GetParam() == kIPhoneModel ? camera.Path().filename().string() : GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Connected, DeviceWindowTest, testing::Values(kIPhoneModel, kCameraModel),
                         [](const testing::TestParamInfo<std::string>& tested) {
                           return tested.param == kIPhoneModel ? "IPhone" : "Camera";
                         });

TEST_P(DeviceWindowTest, ADeviceThatArrivesIsImportedAfterYes) {
  MakePhoto(camera / "DCIM/100APPLE/IMG_0001.JPG", "2023:07:14 09:05:03", 1);
  OpenWindow();
  // The first look, at the start, lists the devices once and finds nothing connected.
  ASSERT_TRUE(WaitFor([&] { return Logged("DeviceCount = 0") == 1; }));
  PlugIn(true);
  ASSERT_TRUE(WaitFor([&] { return desktop.Boxes().size() == 2; }));
  EXPECT_TRUE(BoxTexts()[0].startsWith(Question(DeviceName()))) << BoxTexts()[0].toStdString();
  EXPECT_EQ(BoxTexts()[1], QStringLiteral("写真の取り込みが完了しました。"));
  EXPECT_EQ(Context().Mode, ImportMode::Device);
  EXPECT_EQ(Logged("DBT_DEVNODES_CHANGED"), 1);
  EXPECT_EQ(FilesUnder(dir / "out"), std::vector<std::string>{"2023年/07月/14日/IMG_0001.JPG"});

  // Still there after its import: nothing more until it has been away.
  usb.Announce("add");
  ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVNODES_CHANGED") == 2; }));
  Settle();
  EXPECT_EQ(desktop.Boxes().size(), 2u);
  EXPECT_TRUE(notifier.shown.empty());
  EXPECT_EQ(Logged("DeviceCount = 0"), 1);
}

TEST_P(DeviceWindowTest, ADeviceConnectedBeforeTheStartIsOfferedOnlyOnceItHasBeenAway) {
  plugged = true;
  OpenWindow();
  ASSERT_TRUE(WaitFor([] { return Context().DevicePresent == 1; }));
  EXPECT_EQ(Context().DeviceName, DeviceName());
  usb.Announce("add");
  // One listing at the start, two after the change.
  ASSERT_TRUE(WaitFor([&] { return Logged("DBT_DEVNODES_CHANGED") == 1 && Logged("DeviceCount = 1") == 3; }));
  Settle();
  EXPECT_TRUE(desktop.Boxes().empty());

  plugged = false;
  usb.Announce("remove");
  ASSERT_TRUE(WaitFor([] { return Context().DevicePresent == 0; }));
  PlugIn(false);
  ASSERT_TRUE(WaitFor([&] { return desktop.Boxes().size() == 1; }));
  EXPECT_TRUE(BoxTexts()[0].startsWith(Question(DeviceName())));
  Settle();
  EXPECT_EQ(desktop.Boxes().size(), 1u);
  EXPECT_EQ(Context().ReadyForImport, 1);
}

TEST_F(ArrivalWindowTest, WithAnIPhoneAndACameraConnectedOnlyTheIPhoneIsRead) {
  TempDir phone;
  MakePhoto(camera / "DCIM/100NIKON/DSC_0001.JPG", "2015:06:21 14:03:09", 1);
  std::filesystem::create_directories(phone / "DCIM/100APPLE");
  MakePhoto(phone / "DCIM/100APPLE/IMG_0001.JPG", "2023:07:14 09:05:03", 2);
  devices = {StandIn(kCameraModel, camera.Path()), StandIn(kIPhoneModel, phone.Path())};
  OpenWindow();
  ASSERT_TRUE(WaitFor([&] { return Logged("DeviceCount = 0") == 1; }));
  PlugIn(true);
  ASSERT_TRUE(WaitFor([&] { return desktop.Boxes().size() == 2; }));
  EXPECT_TRUE(BoxTexts()[0].startsWith(Question(phone.Path().filename().string()))) << BoxTexts()[0].toStdString();
  EXPECT_EQ(FilesUnder(dir / "out"), std::vector<std::string>{"2023年/07月/14日/IMG_0001.JPG"});
}

TEST_F(ArrivalWindowTest, ARunThatEndsWhileThePersonIsElsewhereIsAnnounced) {
  std::filesystem::create_directories(dir / "source");
  MakePhoto(dir / "source/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  OpenWindow();
  desktop.answers = {true};
  // The person is in another program when the run ends.
  inFront = false;
  Context().Mode = ImportMode::Folder;
  Context().SourceFolder = dir / "source";
  Context().DeviceName = "フォルダ指定";
  EXPECT_EQ(Window().StartImport(), S_OK);
  EXPECT_EQ(notifier.shown, std::vector<std::string>{"ルミクレート お知らせ 写真の取り込みが完了しました。"});
  EXPECT_EQ(BoxTexts().back(), QStringLiteral("写真の取り込みが完了しました。"));
}

} // namespace
} // namespace lumicrate::test
