// Which device a detection or a device run looks for: by default an iPhone, else the first other
// camera or phone, or the device with a given description; among what libgphoto2 detects and
// any devices named here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "device/DeviceNames.h"

namespace lumicrate {

// A device libgphoto2 does not find by itself, given by its model and its port.
struct DevicePort {
  std::string model;
  std::string port;
  // The model whose driver opens it, when not the model's own: libgphoto2's directory driver
  // serves a folder as a camera of any model name, so tests can connect one without a cable.
  std::string driver;
};

// libgphoto2's own "Directory Browse" driver, serving a folder as a camera.
DevicePort DirectoryCamera(const std::filesystem::path& folder);

struct DeviceQuery {
  // Empty for the device an import reads unless told otherwise: the first iPhone, else the first
  // other camera or phone in the list's order.
  std::string description;
  std::vector<DevicePort> extraDevices;
};

} // namespace lumicrate
