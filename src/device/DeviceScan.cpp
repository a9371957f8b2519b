// The manager lives only for the look: the device list is not kept.
#include "device/DeviceScan.h"

#include "device/PortableDeviceManager_CL.h"

namespace lumicrate {

DeviceScan ScanForDevice(const DeviceQuery& query) {
  PortableDeviceManager_CL manager(query.extraDevices);
  if (Failed(manager.EnumerateDevices())) {
    return {};
  }
  const int index = manager.ChooseDevice(query.description);
  if (index < 0) {
    return {};
  }
  return {true, manager.DeviceAt(index).Name()};
}

} // namespace lumicrate
