// Cards and devices arriving: what the context is told, when an import starts, and the log and
// trace lines of each event. The device is the directory camera standing in for an iPhone,
// plugged in and out by changing what the device looks see; USB events come from a pipe; the
// cards' drives are described by a sysfs tree made in the test.
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "device/DeviceImportRun.h"
#include "device/DeviceWatch_CL.h"
#include "run/ArrivalHandler_CL.h"
#include "support/DeviceFixture.h"
#include "support/FakeSysfs.h"
#include "support/PipeUsbSource.h"

namespace lumicrate {
namespace {

struct Started {
  ImportMode mode;
  std::string source;
  std::string deviceName;
};

// Stands in for the window: clears ReadyForImport while its import lasts, as the window does,
// and runs a device import from the camera when asked for one.
class RecordingStarter : public ImportStarter {
public:
  HRESULT StartImport() override {
    started.push_back({context->Mode, context->SourceFolder.string(), context->DeviceName});
    context->ReadyForImport = 0;
    context->OutputFormatType = 13;
    if (during) {
      during();
    }
    HRESULT hr = S_OK;
    if (context->Mode == ImportMode::Device && deviceQuery) {
      test::RecordingProgress progress;
      test::RecordingNotices notices;
      hr = DeviceImportRun(*context, progress, context->OutputFolder, notices, *deviceQuery);
    }
    context->ReadyForImport = 1;
    return hr;
  }
  std::filesystem::path OutputFolder() const override { return context->OutputFolder; }

  AppContext* context = nullptr;
  std::function<void()> during;
  const DeviceQuery* deviceQuery = nullptr;
  std::vector<Started> started;
};

class ArrivalHandlerTest : public test::DeviceTest {
protected:
  void SetUp() override {
    DeviceTest::SetUp();
    context.OutputFolder = dir / "out";
    starter.context = &context;
    query = {"", {test::StandIn(test::kIPhoneModel, camera.Path())}};
    // A USB card reader, whose card is the volume of device number 8:17.
    sys.Disk("devices/pci0/usb1/1-1/host6/block/sdb", "0", "Generic", "Card Reader");
    sys.Partition("devices/pci0/usb1/1-1/host6/block/sdb/sdb1", "8:17");
  }

  // A USB event, the device look it asks for, and its result applied as the window applies it.
  void Announce(const std::string& action) {
    usb.Announce(action);
    const int before = Looks();
    handler.OnUsbReadable();
    if (action == "add" || action == "remove") {
      std::unique_lock lock(mutex);
      ASSERT_TRUE(looked.wait_for(lock, std::chrono::seconds(20), [&] { return looks > before; }));
    }
    handler.OnDevicesLooked();
  }
  int Looks() {
    const std::lock_guard lock(mutex);
    return looks;
  }
  DeviceQuery Query() {
    const std::lock_guard lock(mutex);
    return plugged ? query : DeviceQuery{};
  }
  void Plug(bool in) {
    const std::lock_guard lock(mutex);
    plugged = in;
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++n;
    }
    return n;
  }

  std::mutex mutex;
  std::condition_variable looked;
  int looks = 0;
  bool plugged = false;
  DeviceQuery query;
  RecordingStarter starter;
  test::FakeSysfs sys;
  MountWatch_CL mounts{sys.MountInfo(), sys.DevBlock()};
  test::PipeUsbSource usb;
  DeviceWatch_CL devices{[this] { return Query(); },
                         [this] {
                           {
                             const std::lock_guard lock(mutex);
                             ++looks;
                           }
                           looked.notify_all();
                         }};
  ArrivalHandler_CL handler{context, starter, mounts, usb, devices};
};

TEST_F(ArrivalHandlerTest, OneVolumeStartsADriveImportNamedAfterItsProduct) {
  // A drive sysfs cannot describe is imported all the same, without a product name.
  const struct {
    std::string number;
    std::string deviceName;
    std::string trace;
  } cases[] = {{"8:17", "Card Reader(/media/u/EOS)", ""},
               {"8:99", "(/media/u/EOS)", "IOCTL_DISK_GET_DRIVE_LAYOUT_EX失敗(2)\n"}};
  for (const auto& c : cases) {
    starter.started.clear();
    testing::internal::CaptureStdout();
    handler.OnVolumesChanged({{{"/media/u/EOS", c.number}}, {}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DBT_DEVICEARRIVAL\n/media/u/EOSドライブ\n" + c.trace);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].mode, ImportMode::Drive);
    EXPECT_EQ(starter.started[0].source, "/media/u/EOS");
    EXPECT_EQ(starter.started[0].deviceName, c.deviceName);
  }
  EXPECT_EQ(Count(LogText(), " : DBT_DEVICEARRIVAL\r\n"), 2);
}

TEST_F(ArrivalHandlerTest, SeveralVolumesAtOnceOrAnyWhileBusyStartNothingThenOrLater) {
  context.DeviceName = "before";
  testing::internal::CaptureStdout();
  handler.OnVolumesChanged({{{"/media/u/A", "8:17"}, {"/media/u/B", "8:17"}}, {}});
  context.ReadyForImport = 0;
  handler.OnVolumesChanged({{{"/media/u/C", "8:17"}}, {}});
  context.ReadyForImport = 1;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "DBT_DEVICEARRIVAL\nDBT_DEVICEARRIVAL\n");
  EXPECT_TRUE(starter.started.empty());
  EXPECT_EQ(context.DeviceName, "before");
  EXPECT_EQ(context.Mode, ImportMode::Drive);
  EXPECT_TRUE(context.SourceFolder.empty());

  // A second card while the first one's confirmation is open.
  starter.during = [&] { handler.OnVolumesChanged({{{"/media/u/second", "8:17"}}, {}}); };
  handler.OnVolumesChanged({{{"/media/u/first", "8:17"}}, {}});
  starter.during = nullptr;
  handler.OnVolumesChanged({});
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].source, "/media/u/first");
  EXPECT_EQ(Count(LogText(), " : DBT_DEVICEARRIVAL\r\n"), 4);
}

TEST_F(ArrivalHandlerTest, RemovalIsOnlyLoggedAndTraced) {
  context.Mode = ImportMode::Folder;
  context.SourceFolder = "/home/u/photos";
  testing::internal::CaptureStdout();
  handler.OnVolumesChanged({{}, {{"/media/u/EOS", "8:17"}}});
  handler.OnVolumesChanged({{}, {{"/media/u/A", "8:17"}, {"/media/u/B", "8:17"}}});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "DBT_DEVICEREMOVECOMPLETE\n/media/u/EOSドライブ(削除)\nDBT_DEVICEREMOVECOMPLETE\n");
  EXPECT_EQ(Count(LogText(), " : DBT_DEVICEREMOVECOMPLETE\r\n"), 2);
  EXPECT_TRUE(starter.started.empty());
  EXPECT_EQ(context.Mode, ImportMode::Folder);
  EXPECT_EQ(context.SourceFolder, "/home/u/photos");
}

TEST_F(ArrivalHandlerTest, ADeviceStartsAnImportOnlyWhenItComesFromAbsent) {
  AddPhoto("DCIM/100APPLE/IMG_0001.JPG", "2023:07:14 09:05:03", 1, test::LocalTime(2023, 7, 14));
  starter.deviceQuery = &query;
  const int listedBefore = Count(LogText(), " : DeviceCount = ");
  // Connected at start-up: seen present by the first look, so it starts nothing.
  Plug(true);
  handler.LookAtStart();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(looked.wait_for(lock, std::chrono::seconds(20), [&] { return looks == 1; }));
  }
  handler.OnDevicesLooked();
  ASSERT_EQ(context.DevicePresent, 1);
  EXPECT_TRUE(starter.started.empty());
  testing::internal::CaptureStdout();
  Announce("add");
  EXPECT_TRUE(starter.started.empty());

  // Events that are not a device coming or going ask for no look.
  Announce("bind");
  Plug(false);
  Announce("remove");
  EXPECT_EQ(context.DevicePresent, 0);
  Plug(true);
  Announce("add");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "DBT_DEVNODES_CHANGED\nDBT_DEVNODES_CHANGED\nDBT_DEVNODES_CHANGED\n");
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].mode, ImportMode::Device);
  EXPECT_EQ(starter.started[0].source, "");
  EXPECT_EQ(starter.started[0].deviceName, camera.Path().filename().string());
  EXPECT_EQ(test::FilesUnder(context.OutputFolder), std::vector<std::string>{"2023年/07月/14日/IMG_0001.JPG"});

  // Still there after its import: nothing more until it has been away.
  Announce("add");
  EXPECT_EQ(starter.started.size(), 1u);
  const std::string log = LogText();
  EXPECT_EQ(Count(log, " : DBT_DEVNODES_CHANGED\r\n"), 4);
  // The first look lists the devices once; each of the four after a change twice: once for the
  // log, once to find the device. The run lists them once.
  EXPECT_EQ(Count(log, " : DeviceCount = ") - listedBefore, 1 + 2 * 4 + 1);
}

TEST_F(ArrivalHandlerTest, ADeviceConnectedDuringAnImportIsNotImportedAfter) {
  // The look it asks for ends during the import, or only after it.
  for (const bool lookEndsDuring : {true, false}) {
    Plug(false);
    Announce("remove");
    starter.started.clear();
    starter.during = [&] {
      Plug(true);
      if (lookEndsDuring) {
        Announce("add");
        return;
      }
      usb.Announce("add");
      const int before = Looks();
      handler.OnUsbReadable();
      std::unique_lock lock(mutex);
      ASSERT_TRUE(looked.wait_for(lock, std::chrono::seconds(20), [&] { return looks > before; }));
    };
    handler.OnVolumesChanged({{{"/media/u/EOS", "8:17"}}, {}});
    starter.during = nullptr;
    handler.OnDevicesLooked();
    EXPECT_EQ(context.DevicePresent, 1);
    Announce("add");
    ASSERT_EQ(starter.started.size(), 1u) << lookEndsDuring;
    EXPECT_EQ(starter.started[0].mode, ImportMode::Drive);
  }
}

} // namespace
} // namespace lumicrate
