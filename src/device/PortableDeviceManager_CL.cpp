// The device list: what libgphoto2 detects on USB, then the devices a caller names, each logged
// with its names as it is listed.
#include "device/PortableDeviceManager_CL.h"

#include "app/ActivityLog.h"
#include "platform/Utf.h"

namespace lumicrate {
namespace {

// libgphoto2 names every USB port "usb:BBB,DDD" and the ports of the few cameras it reaches
// through the SCSI layer "usbscsi:" or "usbdiskdirect:"; its mass-storage driver's are "disk:".
bool IsUsbPort(std::string_view port) {
  // The "usb" prefix covers "usb:", "usbscsi:" and "usbdiskdirect:" but not "disk:", which leaves
  // out mounted cards.
  return port.starts_with("usb");
}

} // namespace

DevicePort DirectoryCamera(const std::filesystem::path& folder) {
  // For example, "/media/card" gives port "disk:/media/card". The empty driver means the model
  // name is used for the driver lookup.
  return DevicePort{"Directory Browse", "disk:" + folder.string(), {}};
}

bool IsDeviceInUse(HRESULT result) {
  // Matches only the exact HRESULT that ToHResult gives for a USB claim failure.
  return result == gphoto::ToHResult(GP_ERROR_IO_USB_CLAIM);
}

PortableDeviceManager_CL::PortableDeviceManager_CL(std::vector<DevicePort> extraDevices)
    : extraDevices_(std::move(extraDevices)) {}

PortableDeviceManager_CL::~PortableDeviceManager_CL() = default;

HRESULT PortableDeviceManager_CL::EnumerateDevices() {
  // Cleared first, so any failure below leaves an empty list.
  devices_.clear();
  // Held for the whole enumeration, because loading the lists and detecting may load drivers.
  const auto lock = gphoto::LockDrivers();
  const gphoto::ContextPtr context = gphoto::NewContext();
  gphoto::AbilitiesListPtr abilities;
  gphoto::PortInfoListPtr ports;
  int result = gphoto::LoadAbilities(abilities, context.get());
  // Ports are loaded only when abilities loaded, so the first failure is the one reported.
  if (result >= GP_OK) {
    result = gphoto::LoadPorts(ports);
  }
  if (result < GP_OK) {
    const HRESULT hr = gphoto::ToHResult(result);
    Log().Write("CLSID_PortableDeviceManager取得失敗(0x%08x)", static_cast<unsigned>(hr));
    return hr;
  }

  const gphoto::ListPtr detected = gphoto::NewList();
  result = detected ? gp_abilities_list_detect(abilities.get(), ports.get(), detected.get(), context.get())
                    : GP_ERROR_NO_MEMORY;
  if (result < GP_OK) {
    const HRESULT hr = gphoto::ToHResult(result);
    Log().Write("GetDevices取得失敗(0x%08x)", static_cast<unsigned>(hr));
    return hr;
  }
  std::vector<DevicePort> found;
  // A negative count from gp_list_count runs no iterations.
  for (int i = 0; i < gp_list_count(detected.get()); ++i) {
    const char* model = nullptr;
    const char* port = nullptr;
    if (gp_list_get_name(detected.get(), i, &model) >= GP_OK && gp_list_get_value(detected.get(), i, &port) >= GP_OK &&
        model && port && IsUsbPort(port)) {
      found.push_back({model, port, {}});
    }
  }
  // Extra devices skip the USB filter, since they are appended after it.
  found.insert(found.end(), extraDevices_.begin(), extraDevices_.end());

  Log().Write("DeviceCount = %d", static_cast<int>(found.size()));
  for (size_t i = 0; i < found.size(); ++i) {
    Log().Write("Device[ %d ]", static_cast<int>(i));
    // A model libgphoto2 does not know stays listed; opening it then fails.
    CameraAbilities modelAbilities{};
    const std::string& driver = found[i].driver.empty() ? found[i].model : found[i].driver;
    const int index = gp_abilities_list_lookup_model(abilities.get(), driver.c_str());
    // A failed lookup resets the abilities to zero so that nothing partly filled is kept.
    if (index < GP_OK || gp_abilities_list_get_abilities(abilities.get(), index, &modelAbilities) < GP_OK) {
      modelAbilities = CameraAbilities{};
    }
    DeviceNames names = NameDevice(found[i].model, found[i].port, ReadUsbIdentity(found[i].port));
    if (!names.friendlyName.empty()) {
      Log().Write("FriendlyName = %s", names.friendlyName.c_str());
    }
    if (!names.description.empty()) {
      Log().Write("Description = %s", names.description.c_str());
    }
    if (!names.manufacturer.empty()) {
      Log().Write("Manufacturer = %s", names.manufacturer.c_str());
    }
    // The index in devices_ equals the index written to the log.
    devices_.emplace_back(found[i].port, modelAbilities, std::move(names));
  }
  return S_OK;
}

int PortableDeviceManager_CL::FindDeviceByDescription(std::string_view description) const {
  for (size_t i = 0; i < devices_.size(); ++i) {
    if (AsciiEqualsIgnoreCase(devices_[i].Description(), description)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A named description has no fallback: -1 when it is absent. With an empty description and no
// iPhone, an empty list gives -1 and any other list gives 0.
int PortableDeviceManager_CL::ChooseDevice(std::string_view description) const {
  if (!description.empty()) {
    return FindDeviceByDescription(description);
  }
  const int iPhone = FindDeviceByDescription(kIPhoneDescription);
  return iPhone >= 0 || devices_.empty() ? iPhone : 0;
}

int PortableDeviceManager_CL::DeviceCount() const {
  return static_cast<int>(devices_.size());
}

PortableDeviceManager_CL::Device_CL& PortableDeviceManager_CL::DeviceAt(int index) {
  // at() throws std::out_of_range for a bad index; a negative index becomes a huge size_t and
  // throws too.
  return devices_.at(static_cast<size_t>(index));
}

} // namespace lumicrate
