// One look for a camera or phone to import from among the connected devices, apart from applying
// what it found, so that the look can run off the window's thread and its result be applied on it.
#pragma once

#include <string>

#include "device/DeviceQuery.h"

namespace lumicrate {

struct DeviceScan {
  bool present = false;
  // What the question before an import calls the device found.
  std::string name;
};

// Enumerates the devices (logging them) and finds the one the query asks for, as a device run
// would; a failed enumeration counts as no device.
DeviceScan ScanForDevice(const DeviceQuery& query);

} // namespace lumicrate
