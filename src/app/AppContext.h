// The one process-wide context: the engine's import context and the parameters of the next run.
// A run reads it while nothing else changes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "device/DeviceQuery.h"
#include "device/DeviceScan.h"
#include "import/ImportContext.h"

namespace lumicrate {

class Inifile_CL;

enum class ImportMode : std::int32_t { Drive = 0, Device = 1, Folder = 2, Album = 3 };

// The import context of the process together with the parameters of the next run: what it
// imports from, into where, and whether the program is ready to start one.
class AppContext : public ImportContext {
public:
  // Looks for a camera or phone, then loads the tables, the import switches and the layout from
  // the settings file.
  void LoadSettings(const Inifile_CL& settings);
  // The tables, the import switches and the layout alone.
  void LoadImportSettings(const Inifile_CL& settings);
  // The three extension tables alone, each from its defaults and its stored items.
  void LoadExtensionTables(const Inifile_CL& settings);

  // Sets DevicePresent from a fresh device list: 1, with DeviceName the name the question calls
  // the device, when the device the query asks for is connected; else 0. An iPhone is looked
  // for first, as ever; without one, any other camera or phone on USB counts.
  void DetectIPhone(const DeviceQuery& query = {});
  // The same from a look made elsewhere (off the window's thread).
  void ApplyDeviceScan(const DeviceScan& scan);

  // An import from the drive mounted at mountPoint: Mode Drive, that folder as the source, and
  // "product(mount point)" as the name the question shows.
  void SelectDrive(const std::filesystem::path& mountPoint, const std::string& productName);
  // An import from a folder the person chose: Mode Folder, that folder as the source, and
  // "フォルダ指定" as the name.
  void SelectFolder(const std::filesystem::path& folder);

  // A camera or phone present: 1 while the last look found one to import from.
  std::int32_t DevicePresent = 0;
  std::int32_t ReadyForImport = 1;
  ImportMode Mode = ImportMode::Drive;
  std::string DeviceName;
  std::filesystem::path SourceFolder;
  std::filesystem::path OutputFolder;
};

// The process-wide context.
AppContext& Context();

} // namespace lumicrate
