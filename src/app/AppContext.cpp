// Settings that decide what a run imports, loaded once when the program starts.
#include "app/AppContext.h"

#include "app/Inifile_CL.h"

namespace lumicrate {

// Built on the first call, with thread-safe initialisation, and the same object is returned on
// every call after.
AppContext& Context() {
  static AppContext context;
  return context;
}

void AppContext::LoadSettings(const Inifile_CL& settings) {
  DetectIPhone();
  LoadImportSettings(settings);
}

void AppContext::LoadImportSettings(const Inifile_CL& settings) {
  LoadExtensionTables(settings);
  // A missing key falls back to the default shown: 1 for each import switch, 3 for
  // OutputFormatType.
  ImportPhotos = settings.GetInt("APP_INFO", "arrnge_photo", 1);
  ImportMovies = settings.GetInt("APP_INFO", "arrnge_movie", 1);
  ImportSounds = settings.GetInt("APP_INFO", "arrnge_sound", 1);
  OutputFormatType = settings.GetInt("APP_INFO", "OutputFormatType", 3);
}

void AppContext::LoadExtensionTables(const Inifile_CL& settings) {
  MovieExtensions.Load(settings);
  PhotoExtensions.Load(settings);
  SoundExtensions.Load(settings);
}

void AppContext::DetectIPhone(const DeviceQuery& query) {
  ApplyDeviceScan(ScanForDevice(query));
}

// When nothing is found only DevicePresent changes; DeviceName keeps whatever it held before.
void AppContext::ApplyDeviceScan(const DeviceScan& scan) {
  DevicePresent = scan.present ? 1 : 0;
  if (scan.present) {
    DeviceName = scan.name;
  }
}

void AppContext::SelectDrive(const std::filesystem::path& mountPoint, const std::string& productName) {
  Mode = ImportMode::Drive;
  SourceFolder = mountPoint;
  // For example, productName "Card" and mountPoint "/media/card" give the name
  // "Card(/media/card)".
  DeviceName = productName + "(" + mountPoint.string() + ")";
}

void AppContext::SelectFolder(const std::filesystem::path& folder) {
  Mode = ImportMode::Folder;
  SourceFolder = folder;
  // A fixed label, whatever folder was chosen; the folder itself is kept only in SourceFolder.
  DeviceName = "フォルダ指定";
}

} // namespace lumicrate
