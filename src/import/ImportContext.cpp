// The tables start from their defaults, so an engine run without a settings file imports what
// a fresh installation would.
#include "import/ImportContext.h"

#include <string>

#include "platform/CleanPath.h"

namespace lumicrate {

ImportContext::ImportContext()
    : MovieExtensions(CompareFileInfo_CL::DefaultMovies()), PhotoExtensions(CompareFileInfo_CL::DefaultPhotos()),
      SoundExtensions(CompareFileInfo_CL::DefaultSounds()) {}

void ImportContext::BeginRun() {
  DuplicateTable.Clear();
  ScannedDates.clear();
  CaptureDates.Clear();
}

int ImportContext::IsImportTarget(const std::filesystem::path& path) const {
  const std::string extension = GetExtension(path);
  const auto enabledIn = [&](const CompareFileInfo_CL& table) {
    const auto entry = table.Find(extension);
    return entry && entry->enabled;
  };
  if (ImportPhotos && enabledIn(PhotoExtensions)) {
    return 1;
  }
  if (ImportMovies && enabledIn(MovieExtensions)) {
    return 1;
  }
  if (ImportSounds && enabledIn(SoundExtensions)) {
    return 1;
  }
  return 0;
}

} // namespace lumicrate
