// Device access through the real libgphoto2 against its directory camera: the device list (which
// device an import reads, and never a mounted card), the walk in pre-order, the eight
// properties, saving an object, and a device that goes away.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

#include "import/CaptureDate.h"
#include "support/DeviceFixture.h"
#include "support/LoopImage.h"

namespace lumicrate {
namespace {

using Kind = DeviceObject::Kind;

// libgphoto2's own detection, model and port of each device, without the program's choice.
std::vector<std::pair<std::string, std::string>> DetectedByLibgphoto2() {
  // The guard lives to the end of the function, so loading both lists and detecting all happen
  // while it is held.
  const auto lock = gphoto::LockDrivers();
  const gphoto::ContextPtr context = gphoto::NewContext();
  gphoto::AbilitiesListPtr abilities;
  gphoto::PortInfoListPtr ports;
  const gphoto::ListPtr list = gphoto::NewList();
  // libgphoto2 gives negative codes on failure; a failure is recorded, but the function still
  // returns whatever the list holds.
  EXPECT_GE(gphoto::LoadAbilities(abilities, context.get()), GP_OK);
  EXPECT_GE(gphoto::LoadPorts(ports), GP_OK);
  // Each list entry pairs a model as its name with a port as its value, the form the mounted-card
  // test searches for.
  EXPECT_GE(gp_abilities_list_detect(abilities.get(), ports.get(), list.get(), context.get()), GP_OK);
  std::vector<std::pair<std::string, std::string>> found;
  for (int i = 0; i < gp_list_count(list.get()); ++i) {
    const char* model = nullptr;
    const char* port = nullptr;
    gp_list_get_name(list.get(), i, &model);
    gp_list_get_value(list.get(), i, &port);
    found.emplace_back(model, port);
  }
  return found;
}

class PortableDeviceTest : public test::DeviceTest {};

// This manager has no extra ports, so only devices attached to the machine can appear; the test is
// skipped rather than failed when one does.
TEST_F(PortableDeviceTest, WithoutDevicesTheCountIsZeroAndNothingIsFound) {
  PortableDeviceManager_CL manager;
  ASSERT_EQ(manager.EnumerateDevices(), S_OK);
  if (manager.DeviceCount() > 0) {
    GTEST_SKIP() << "this machine has a camera or phone attached";
  }
  // Log lines are matched by their tail, from " : " through "\r\n", since the text before the
  // colon is not checked.
  EXPECT_NE(LogText().find(" : DeviceCount = 0\r\n"), std::string::npos) << LogText();
  EXPECT_EQ(manager.FindDeviceByDescription(kIPhoneDescription), -1);
}

TEST_F(PortableDeviceTest, ListsExtraDevicesWithTheirNamesAndFindsTheFirstWithoutRegardToCase) {
  test::TempDir second;
  // The two directory cameras come after any devices of the machine, so the first of them is at
  // DeviceCount() - 2.
  PortableDeviceManager_CL manager({DirectoryCamera(camera.Path()), DirectoryCamera(second.Path())});
  ASSERT_EQ(manager.EnumerateDevices(), S_OK);
  const int first = manager.DeviceCount() - 2;
  ASSERT_GE(first, 0);

  // The match ignores case but not length: the prefix "Directory Brows" finds nothing.
  EXPECT_EQ(manager.FindDeviceByDescription("DIRECTORY browse"), first);
  EXPECT_EQ(manager.FindDeviceByDescription("Directory Brows"), -1);
  const auto& device = manager.DeviceAt(first);
  // A disk port's friendly name is the last part of its folder path, and its device id is the port
  // string itself.
  EXPECT_EQ(device.FriendlyName(), camera.Path().filename().string());
  EXPECT_EQ(device.Description(), "Directory Browse");
  EXPECT_EQ(device.Manufacturer(), "");
  EXPECT_EQ(device.DeviceId(), "disk:" + camera.Path().string());
  EXPECT_FALSE(device.IsOpen());

  const std::string log = LogText();
  const std::string entry = " : Device[ " + std::to_string(first) + " ]\r\n";
  const size_t at = log.find(entry);
  ASSERT_NE(at, std::string::npos) << log;
  // Searching from the Device[ first ] line, its FriendlyName line must come before its
  // Description line, and both must come before the next device's entry.
  const size_t friendly = log.find(" : FriendlyName = " + device.FriendlyName() + "\r\n", at);
  const size_t description = log.find(" : Description = Directory Browse\r\n", at);
  EXPECT_LT(friendly, description);
  EXPECT_LT(description, log.find(" : Device[ " + std::to_string(first + 1) + " ]\r\n"));
  // The whole log is searched, so no device may log a Manufacturer line; both cameras here have an
  // empty one.
  EXPECT_EQ(log.find("Manufacturer = "), std::string::npos) << "an empty manufacturer is not logged";
}

// Without a description, the first iPhone wins, else the first device. A description picks the
// first device it matches, even past an iPhone, and gives -1 when nothing matches or there are no
// devices.
TEST_F(PortableDeviceTest, AnImportReadsTheFirstIPhoneElseTheFirstOtherDevice) {
  test::TempDir phone;
  test::TempDir second;
  const DevicePort nikon = test::StandIn(test::kCameraModel, camera.Path());
  const DevicePort iPhone = test::StandIn(test::kIPhoneModel, phone.Path());
  const DevicePort canon = test::StandIn("Canon EOS R5", second.Path());
  const std::string phoneName = phone.Path().filename().string();
  const struct {
    std::vector<DevicePort> devices;
    std::string description;
    int chosen; // among the devices given, -1 for none
    std::string name;
  } cases[] = {
      {{nikon, iPhone, canon}, "", 1, phoneName},   {{nikon, canon}, "", 0, test::kCameraModel},
      {{canon, nikon}, "", 0, "Canon EOS R5"},      {{nikon, iPhone}, "NIKON dsc d750", 0, test::kCameraModel},
      {{nikon, canon}, kIPhoneDescription, -1, ""}, {{}, "", -1, ""},
  };
  for (const auto& c : cases) {
    PortableDeviceManager_CL manager(c.devices);
    ASSERT_EQ(manager.EnumerateDevices(), S_OK);
    // The count must equal the ports given, so the chosen index refers to the case's own list.
    ASSERT_EQ(manager.DeviceCount(), static_cast<int>(c.devices.size())) << "no device of the machine is seen";
    const int chosen = manager.ChooseDevice(c.description);
    EXPECT_EQ(chosen, c.chosen) << c.description << " " << c.name;
    if (chosen >= 0) {
      // Name() gives the iPhone its friendly name, which is its folder's name, and gives other
      // devices their model, as the expected names show.
      EXPECT_EQ(manager.DeviceAt(chosen).Name(), c.name);
      EXPECT_EQ(manager.DeviceAt(chosen).IsIPhone(), c.name == phoneName);
    }
  }
}

// A card mounted from a loop image is seen by libgphoto2 as a "Mass Storage Camera" on a disk:
// port, yet the manager must neither list it nor log it.
TEST_F(PortableDeviceTest, AMountedCardIsNeverListedThoughLibgphoto2TakesItForACamera) {
  if (const std::string why = test::LoopImage::Unavailable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const test::MountedCameraCard card(dir.Path());
  ASSERT_TRUE(card.Mounted());
  const std::pair<std::string, std::string> asCamera{"Mass Storage Camera", "disk:" + card.MountPoint().string()};
  const auto detected = DetectedByLibgphoto2();
  // Proves the card really is detected as a camera, so the count of 1 below comes from the
  // manager.
  ASSERT_NE(std::find(detected.begin(), detected.end(), asCamera), detected.end());

  PortableDeviceManager_CL manager(CameraPorts());
  ASSERT_EQ(manager.EnumerateDevices(), S_OK);
  ASSERT_EQ(manager.DeviceCount(), 1) << LogText();
  EXPECT_EQ(manager.DeviceAt(0).DeviceId(), "disk:" + camera.Path().string());
  EXPECT_EQ(manager.FindDeviceByDescription("Mass Storage Camera"), -1);
  EXPECT_NE(LogText().find(" : DeviceCount = 1\r\n"), std::string::npos);
  EXPECT_EQ(LogText().find("Mass Storage Camera"), std::string::npos);

  // With no extra ports the card is the only candidate, and it is still left out, so ChooseDevice
  // has nothing to return.
  PortableDeviceManager_CL alone;
  ASSERT_EQ(alone.EnumerateDevices(), S_OK);
  EXPECT_EQ(alone.DeviceCount(), 0);
  EXPECT_EQ(alone.ChooseDevice(""), -1);
}

TEST_F(PortableDeviceTest, StorageFolderAndTwentyFivePhotosComeInPreOrderWithTheirProperties) {
  const std::time_t modified = test::LocalTime(2023, 7, 14, 9, 5, 3);
  std::set<std::string> photos;
  for (int i = 1; i <= 25; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
    AddFile(std::string("DCIM/") + name, "photo " + std::to_string(i), modified);
    photos.insert(std::string("/DCIM/") + name);
  }
  PortableDeviceManager_CL manager(CameraPorts());
  auto& device = OpenCamera(manager);
  ASSERT_EQ(device.CollectObjects(), S_OK);

  auto& objects = device.Objects();
  // The 28 objects are the root "DEVICE", the storage "/", the folder "/DCIM" and the 25 photos.
  // The photos' order among themselves is not fixed, so they are compared as a set.
  ASSERT_EQ(objects.size(), 28u);
  EXPECT_EQ(objects[0].ObjectId(), "DEVICE");
  EXPECT_EQ(objects[0].GetKind(), Kind::Root);
  EXPECT_EQ(objects[1].ObjectId(), "/");
  EXPECT_EQ(objects[1].GetKind(), Kind::Storage);
  EXPECT_EQ(objects[2].ObjectId(), "/DCIM");
  EXPECT_EQ(objects[2].GetKind(), Kind::Folder);
  std::set<std::string> found;
  for (size_t i = 3; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].GetKind(), Kind::File);
    found.insert(objects[i].ObjectId());
  }
  EXPECT_EQ(found, photos);

  // Properties are read only after the walk, one object at a time, and every kind, the root
  // included, must succeed.
  for (auto& object : objects) {
    ASSERT_EQ(object.ReadProperties(), S_OK) << object.ObjectId();
  }
  const auto& root = objects[0].Props();
  EXPECT_EQ(root.parentId, "");
  EXPECT_EQ(root.fileName, "");
  EXPECT_EQ(root.contentType, content_type::kFunctionalObject);
  const auto& storage = objects[1].Props();
  EXPECT_EQ(storage.name, "Directory Driver");
  EXPECT_EQ(storage.parentId, "DEVICE");
  EXPECT_EQ(storage.contentType, content_type::kFunctionalObject);
  const auto& folder = objects[2].Props();
  EXPECT_EQ(folder.name, "DCIM");
  EXPECT_EQ(folder.parentId, "/");
  EXPECT_EQ(folder.fileName, "") << "a folder is never taken for a file";
  EXPECT_EQ(folder.contentType, content_type::kFolder);
  EXPECT_EQ(folder.format, object_format::kPropertiesOnly);
  const auto& photo = objects[3].Props();
  EXPECT_EQ(photo.parentId, "/DCIM");
  EXPECT_EQ(photo.fileName, photo.name);
  // A file's object id is its parent's id, then "/", then its file name, and its persistent unique
  // id is the same string.
  EXPECT_EQ("/DCIM/" + photo.fileName, objects[3].ObjectId());
  EXPECT_EQ(photo.persistentUniqueId, objects[3].ObjectId());
  EXPECT_EQ(photo.contentType, content_type::kImage);
  EXPECT_EQ(photo.format, object_format::kExif);
  // Both dates are the file's modification time on the directory camera.
  EXPECT_EQ(photo.dateCreated, modified);
  EXPECT_EQ(photo.dateModified, modified);
}

TEST_F(PortableDeviceTest, NestedFoldersAreWalkedParentBeforeChildren) {
  // Recent iPhones keep their photos in month folders rather than DCIM.
  AddFile("202306__/IMG_0001.JPG", "a", test::LocalTime(2023, 6, 1));
  AddFile("202306__/Edited/IMG_0001.JPG", "b", test::LocalTime(2023, 6, 2));
  AddFile("202307__/IMG_0002.MOV", "c", test::LocalTime(2023, 7, 1));
  PortableDeviceManager_CL manager(CameraPorts());
  auto& device = OpenCamera(manager);
  ASSERT_EQ(device.CollectObjects(), S_OK);

  std::vector<std::string> ids;
  for (const auto& object : device.Objects()) {
    ids.push_back(object.ObjectId());
  }
  const auto position = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  // The eight are DEVICE, "/", both month folders, "Edited" and the three files. A folder comes
  // before everything under it, and its files come before its subfolders.
  ASSERT_EQ(ids.size(), 8u);
  EXPECT_EQ(ids[0], "DEVICE");
  EXPECT_EQ(ids[1], "/");
  EXPECT_LT(position("/202306__"), position("/202306__/IMG_0001.JPG"));
  EXPECT_LT(position("/202306__/IMG_0001.JPG"), position("/202306__/Edited"));
  EXPECT_EQ(position("/202306__/Edited") + 1, position("/202306__/Edited/IMG_0001.JPG"));
  EXPECT_EQ(position("/202307__") + 1, position("/202307__/IMG_0002.MOV"));
}

TEST_F(PortableDeviceTest, SaveToFileReplacesWhatIsThereWithoutWritingThroughItAndStampsTheDeviceDate) {
  const std::time_t modified = test::LocalTime(2019, 3, 4, 5, 6, 7);
  AddFile("DCIM/IMG_0001.JPG", std::string(300000, 'x') + "end", modified);
  test::TempDir local;
  const auto target = local / "IMG_0001.JPG";
  // The hard link gives the old file a second name: if SaveToFile wrote into the existing file,
  // other-name would change too.
  test::WriteBytes(target, "an older and longer file that was here before");
  ASSERT_EQ(::link(target.c_str(), (local / "other-name").c_str()), 0);

  PortableDeviceManager_CL manager(CameraPorts());
  auto& device = OpenCamera(manager);
  ASSERT_EQ(device.CollectObjects(), S_OK);
  auto& photo = device.Objects().back();
  ASSERT_EQ(photo.ReadProperties(), S_OK);
  ASSERT_EQ(photo.SaveToFile(target), S_OK);

  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // Access and modification times are both set to the device's date.
  EXPECT_EQ(info.st_mtim.tv_sec, modified);
  EXPECT_EQ(info.st_atim.tv_sec, modified);
  EXPECT_EQ(test::ReadBytes(target), std::string(300000, 'x') + "end");
  EXPECT_EQ(test::ReadBytes(local / "other-name"), "an older and longer file that was here before");

  // Objects()[2] is the "/DCIM" folder.
  EXPECT_NE(device.Objects()[2].SaveToFile(local / "folder"), S_OK) << "a folder has no data";
}

TEST_F(PortableDeviceTest, TheDeviceDateIsOneInstantAndDatesTheFileInTheLocalZone) {
  // "JST-9" is the POSIX form for nine hours ahead of UTC, so the local wall time and the instant
  // differ by nine hours.
  const test::ScopedTimeZone tokyo("JST-9");
  // 2023/07/14 09:05:03 in Tokyo is 00:05:03 UTC.
  const std::time_t utc = 1689293103;
  ASSERT_EQ(test::LocalTime(2023, 7, 14, 9, 5, 3), utc);
  AddFile("DCIM/MVI_0001.MOV", "movie", utc);
  PortableDeviceManager_CL manager(CameraPorts());
  auto& device = OpenCamera(manager);
  ASSERT_EQ(device.CollectObjects(), S_OK);
  auto& movie = device.Objects().back();
  ASSERT_EQ(movie.ReadProperties(), S_OK);
  // The property keeps the instant unshifted; only turning it into a date below applies the zone.
  EXPECT_EQ(movie.Props().dateModified, utc);
  EXPECT_EQ(movie.Props().contentType, content_type::kVideo);

  test::TempDir local;
  ASSERT_EQ(movie.SaveToFile(local / "MVI_0001.MOV"), S_OK);
  CaptureDate date;
  // The movie has no EXIF, so the date comes from the file time the save stamped, shown in local
  // time: 1689293103 gives 09:05:03 in Tokyo.
  ASSERT_EQ(ResolveCaptureDate(local / "MVI_0001.MOV", date), 1);
  EXPECT_EQ(DateText(date), "2023/07/14:09:05:03.000");
}

TEST_F(PortableDeviceTest, ADeviceThatGoesAwayGivesErrorsNotACrash) {
  AddFile("DCIM/IMG_0001.JPG", "one", test::LocalTime(2020, 1, 1));
  AddFile("DCIM/100APPLE/IMG_0002.JPG", "two", test::LocalTime(2020, 1, 1));
  PortableDeviceManager_CL manager(CameraPorts());
  auto& device = OpenCamera(manager);

  // Unplugged while the walk is under way: after the first folder.
  int calls = 0;
  // The callback runs during the walk; on its first call the whole camera folder is removed, so
  // later folders cannot be read.
  const HRESULT walked = device.CollectObjects([&](int) {
    if (++calls == 1) {
      std::filesystem::remove_all(camera.Path());
    }
  });
  EXPECT_TRUE(Failed(walked));
  // A failed walk leaves the device marked unreachable.
  EXPECT_FALSE(device.IsReachable());

  // An object found before it went cannot be saved; a partly written file is left to the caller.
  test::TempDir local;
  // This is the last object collected before the removal; its data is gone, so the save must fail.
  auto& last = device.Objects().back();
  EXPECT_TRUE(Failed(last.SaveToFile(local / "IMG.JPG")));

  // Close succeeds on a device already lost, and again on one already closed.
  EXPECT_EQ(device.Close(), S_OK);
  EXPECT_EQ(device.Close(), S_OK) << "closing twice is harmless";
  EXPECT_FALSE(device.IsOpen());
  // After Close, neither a new walk nor a save from an old object may succeed.
  EXPECT_TRUE(Failed(device.CollectObjects()));
  EXPECT_TRUE(Failed(last.SaveToFile(local / "IMG.JPG")));
}

} // namespace
} // namespace lumicrate
