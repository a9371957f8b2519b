// `lumicrate-cli devices [--port disk:FOLDER]`: every camera and phone libgphoto2 detects on USB
// (with the name, description and manufacturer the program knows it by, and a mark on the one
// `import --device` reads) and the removable volumes, where memory cards show.
#include <cstdio>

#include "app/Startup.h"
#include "cli/CliCommand.h"
#include "cli/DeviceImport.h"
#include "device/PortableDeviceManager_CL.h"
#include "device/RemovableVolumes.h"

namespace lumicrate::cli {
namespace {

// This mark follows the device that import --device would read with the same arguments.
constexpr char kChosenMark[] = "［取り込み対象］";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lumicrate-cli devices: %s\n使い方: lumicrate-cli devices [--port disk:フォルダ]\n",
               message.c_str());
  return kExitUsage;
}

int RunDevices(const std::vector<std::string>& args) {
  DeviceArguments device;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    // "--device" is refused here because this command accepts only --port. Any other argument that
    // ParseDeviceOption does not recognise is unknown.
    if (args[i] == "--device" || !ParseDeviceOption(args, i, device, error)) {
      return UsageError("不明な引数です: " + args[i]);
    }
    // A recognised --port with a bad value ends the command with the parser's message.
    if (!error.empty()) {
      return UsageError(error);
    }
  }
  StartUp({.singleInstance = false});

  // The --port folders are given to the manager as extra devices, so they are listed alongside the
  // USB ones.
  PortableDeviceManager_CL manager(device.ports);
  const HRESULT hr = manager.EnumerateDevices();
  if (Failed(hr)) {
    std::fprintf(stderr, "デバイスの一覧を取得できませんでした。 0x%08x\n", static_cast<unsigned>(hr));
    return kExitFailed;
  }
  // The same description that import would use picks the device, so the mark matches what import
  // --device would read.
  const int chosen = manager.ChooseDevice(device.Query().description);
  std::printf("カメラ・スマートフォン: %d\n", manager.DeviceCount());
  for (int i = 0; i < manager.DeviceCount(); ++i) {
    const auto& found = manager.DeviceAt(i);
    // The space and the mark are printed only on the chosen device's line.
    std::printf("  [%d] %s%s%s\n      説明: %s\n", i, found.FriendlyName().c_str(), i == chosen ? " " : "",
                i == chosen ? kChosenMark : "", found.Description().c_str());
    // The manufacturer line is left out when the device reports no manufacturer.
    if (!found.Manufacturer().empty()) {
      std::printf("      メーカー: %s\n", found.Manufacturer().c_str());
    }
    std::printf("      ポート: %s\n", found.DeviceId().c_str());
  }

  const std::vector<RemovableVolume> volumes = ListRemovableVolumes();
  std::printf("リムーバブルボリューム: %zu\n", volumes.size());
  for (const RemovableVolume& volume : volumes) {
    std::string name = volume.vendor;
    if (!volume.model.empty()) {
      // A space separates vendor and model only when both are present. For example, vendor "X" and
      // model "Y" give "X Y", while model "Y" alone gives "Y".
      name += (name.empty() ? "" : " ") + volume.model;
    }
    // The ", " appears only when there is a name, so a volume without one shows just its source.
    std::printf("  %s (%s%s%s)\n", volume.mountPoint.c_str(), volume.source.c_str(), name.empty() ? "" : ", ",
                name.c_str());
  }
  std::printf("取り込むには: lumicrate-cli import --device [説明] --output 出力先 (説明を省くと%sのデバイス)\n",
              kChosenMark);
  return kExitOk;
}

// A static object registers the command during start-up, before main runs.
const RegisterCommand registered({"devices", "[--port disk:フォルダ]",
                                  "接続中のカメラ・スマートフォンとリムーバブルボリュームを一覧にします", RunDevices});

} // namespace
} // namespace lumicrate::cli
