// The tables start from their defaults, so an engine run without a settings file imports what
// a fresh installation would.
#include "import/ImportContext.h"

#include <string>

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
  // The extension runs from the last dot of the whole path, so a dotless file in a dotted
  // folder gets a long "extension" that matches nothing.
  const std::string& text = path.native();
  const size_t dot = text.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : text.substr(dot);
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
