// The context's camera-or-phone flag: set from a fresh device list with the name the question
// calls the device (an iPhone's friendly name, a camera's model), and looked for first thing
// when the settings are loaded.
#include <gtest/gtest.h>

#include "app/Inifile_CL.h"
#include "support/DeviceFixture.h"

namespace lumicrate {
namespace {

class DetectIPhoneTest : public test::DeviceTest {};

TEST_F(DetectIPhoneTest, SetsTheFlagAndTheNameOnlyWhileADeviceIsThere) {
  test::TempDir phone;
  const struct {
    std::vector<DevicePort> devices;
    std::int32_t present;
    std::string name;
  } cases[] = {
      {{test::StandIn(test::kCameraModel, camera.Path())}, 1, test::kCameraModel},
      // An iPhone goes first, by its friendly name (here its folder's).
      {{test::StandIn(test::kCameraModel, camera.Path()), test::StandIn(test::kIPhoneModel, phone.Path())},
       1,
       phone.Path().filename().string()},
      {{}, 0, "earlier"},
  };
  for (const auto& c : cases) {
    context.DeviceName = "earlier";
    context.DetectIPhone({"", c.devices});
    EXPECT_EQ(context.DevicePresent, c.present) << c.name;
    EXPECT_EQ(context.DeviceName, c.name);
  }
  context.DetectIPhone(CameraQuery());
  EXPECT_EQ(context.DevicePresent, 1) << "a description finds the device that has it";
  EXPECT_EQ(context.DeviceName, test::kCameraDescription);
}

TEST_F(DetectIPhoneTest, LoadingTheSettingsLooksForADeviceFirst) {
  std::filesystem::remove(DataFolder() / "log.txt");
  AppContext fresh;
  fresh.DevicePresent = 1;
  fresh.LoadSettings(Settings());
  EXPECT_NE(LogText().find(" : DeviceCount = "), std::string::npos);
  PortableDeviceManager_CL manager;
  ASSERT_EQ(manager.EnumerateDevices(), S_OK);
  EXPECT_EQ(fresh.DevicePresent, manager.ChooseDevice("") >= 0 ? 1 : 0);
}

} // namespace
} // namespace lumicrate
