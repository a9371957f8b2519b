// How devices are named: every iPhone is "Apple iPhone" whatever libgphoto2 calls it, a camera
// by its model or, where libgphoto2 names none, by what it says of itself over USB, and a USB
// device's own names come from sysfs.
#include <gtest/gtest.h>

#include "device/DeviceNames.h"
#include "support/TestSupport.h"

namespace lumicrate {
namespace {

// Each case is one device as NameDevice sees it: libgphoto2's model, its port, and the USB
// identity read for that port, if any. Across the table, friendlyName is the USB product when
// there is one, else the last part of a disk path ("/" for "disk:/"), else the model. Manufacturer
// is empty without USB. Description is the model, except that an iPhone, known by its USB product
// or by its model, is always "Apple iPhone".
TEST(DeviceNamesTest, NamesDevicesFromModelPortAndUsbIdentity) {
  const UsbIdentity iPhone{0x05ac, "Apple Inc.", "iPhone"};
  // The iPad shares the iPhone's vendor id and manufacturer, yet its description stays "USB PTP
  // Class Camera", which shows that the product, not the vendor, makes a device an iPhone.
  const UsbIdentity iPad{0x05ac, "Apple Inc.", "iPad"};
  const UsbIdentity canon{0x04a9, "Canon Inc.", "Canon Digital Camera"};
  const UsbIdentity pixel{0x18d1, "Google", "Pixel 7"};
  struct Case {
    const char* model;
    const char* port;
    // Empty for disk ports and for USB devices whose identity was not read.
    std::optional<UsbIdentity> usb;
    DeviceNames expected;
  };
  // modelName keeps a named model ("Canon EOS 5D Mark III", "Apple iPhone 4S (PTP mode)") but
  // replaces the generic "USB PTP Class Camera" and "MTP Device" with the USB product: "MTP
  // Device" on the Pixel becomes "Pixel 7". With no identity the generic model stays.
  const Case cases[] = {
      {"Apple iPhone 4S (PTP mode)",
       "usb:001,004",
       iPhone,
       {"iPhone", "Apple iPhone", "Apple Inc.", "Apple iPhone 4S (PTP mode)"}},
      {"USB PTP Class Camera", "usb:001,005", iPhone, {"iPhone", "Apple iPhone", "Apple Inc.", "iPhone"}},
      {"Apple iPhone (PTP mode)",
       "usb:001,006",
       std::nullopt,
       {"Apple iPhone (PTP mode)", "Apple iPhone", "", "Apple iPhone (PTP mode)"}},
      {"USB PTP Class Camera", "usb:002,002", iPad, {"iPad", "USB PTP Class Camera", "Apple Inc.", "iPad"}},
      {"Canon EOS 5D Mark III",
       "usb:002,003",
       canon,
       {"Canon Digital Camera", "Canon EOS 5D Mark III", "Canon Inc.", "Canon EOS 5D Mark III"}},
      {"MTP Device", "usb:002,004", pixel, {"Pixel 7", "MTP Device", "Google", "Pixel 7"}},
      {"USB PTP Class Camera",
       "usb:002,005",
       std::nullopt,
       {"USB PTP Class Camera", "USB PTP Class Camera", "", "USB PTP Class Camera"}},
      {"Mass Storage Camera",
       "disk:/media/user/EOS_DIGITAL",
       std::nullopt,
       {"EOS_DIGITAL", "Mass Storage Camera", "", "Mass Storage Camera"}},
      {"Directory Browse", "disk:/", std::nullopt, {"/", "Directory Browse", "", "Directory Browse"}},
  };
  // Fields are checked one by one, each tagged with model and port, so a failure names both the
  // case and the field.
  for (const Case& c : cases) {
    const DeviceNames names = NameDevice(c.model, c.port, c.usb);
    EXPECT_EQ(names.friendlyName, c.expected.friendlyName) << c.model << " " << c.port;
    EXPECT_EQ(names.description, c.expected.description) << c.model << " " << c.port;
    EXPECT_EQ(names.manufacturer, c.expected.manufacturer) << c.model << " " << c.port;
    EXPECT_EQ(names.modelName, c.expected.modelName) << c.model << " " << c.port;
  }
}

// USB devices in a sysfs tree made in the test, as /sys/bus/usb/devices lists them.
class UsbSysfsTest : public ::testing::Test {
protected:
  // An attribute given as nullptr is left out.
  void Add(const std::string& name, const std::string& bus, const std::string& device, const std::string& vendor,
           const char* manufacturer, const char* product) {
    std::filesystem::create_directories(sysfs / name);
    // Values end in a newline as the kernel writes them; the expectations below have none, so the
    // reader must trim it.
    test::WriteBytes(sysfs / name / "busnum", bus + "\n");
    test::WriteBytes(sysfs / name / "devnum", device + "\n");
    test::WriteBytes(sysfs / name / "idVendor", vendor + "\n");
    if (manufacturer) {
      test::WriteBytes(sysfs / name / "manufacturer", std::string(manufacturer) + "\n");
    }
    if (product) {
      test::WriteBytes(sysfs / name / "product", std::string(product) + "\n");
    }
  }

  test::TempDir sysfs;
};

TEST_F(UsbSysfsTest, ReadsTheUsbDeviceWithTheBusAndDeviceNumberOfThePort) {
  Add("1-1", "1", "4", "046d", "Maker of Keyboard", "Keyboard");
  Add("1-2", "1", "5", "05ac", "Maker of iPhone", "iPhone");
  Add("2-1", "2", "5", "04a9", "Maker of Camera", "Camera");
  // A folder with no busnum or devnum must be passed over, not end the search.
  std::filesystem::create_directories(sysfs / "1-2:1.0"); // an interface, with no numbers

  // The port's zero-padded "001,005" matches sysfs's "1" and "5" by value; bus 2 also has a device
  // 5, so the bus must match as well.
  const auto identity = ReadUsbIdentity("usb:001,005", sysfs.Path());
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->vendorId, 0x05ac);
  EXPECT_EQ(identity->manufacturer, "Maker of iPhone");
  EXPECT_EQ(identity->product, "iPhone");
  EXPECT_FALSE(ReadUsbIdentity("usb:003,001", sysfs.Path()));
  EXPECT_FALSE(ReadUsbIdentity("disk:/media/card", sysfs.Path()));
  // A port of another kind, or "usb:" with no numbers, reads no identity.
  EXPECT_FALSE(ReadUsbIdentity("usb:", sysfs.Path()));
}

TEST_F(UsbSysfsTest, AGenericPtpCameraIsNamedAfterItsUsbProductElseItsVendor) {
  Add("1-3", "1", "7", "04b0", "Nikon Corp.", "NIKON DSC D750");
  // Without a product, the manufacturer names the camera; with neither, the generic model stays,
  // as the third case shows.
  Add("1-4", "1", "8", "054c", "Sony", nullptr);
  Add("1-5", "1", "9", "abcd", nullptr, nullptr);
  const struct {
    std::string model;
    std::string port;
    std::string name;
  } cases[] = {
      {"USB PTP Class Camera", "usb:001,007", "NIKON DSC D750"},
      {"USB PTP Class Camera", "usb:001,008", "Sony"},
      {"USB PTP Class Camera", "usb:001,009", "USB PTP Class Camera"},
      {"MTP Device", "usb:001,008", "Sony"},
      // A model libgphoto2 names keeps its name.
      {"Nikon DSC D750", "usb:001,007", "Nikon DSC D750"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameDevice(c.model, c.port, ReadUsbIdentity(c.port, sysfs.Path())).modelName, c.name)
        << c.model << " " << c.port;
  }
}

} // namespace
} // namespace lumicrate
