// What the import engine reads: the duplicate table and the dates scanned into it, the
// capture-date cache, the temporary folder, the extension tables and the import switches.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>

#include "import/CaptureDateCache_CL.h"
#include "import/CompareFile_CL.h"
#include "media/CompareFileInfo_CL.h"

namespace lumicrate {

class ImportContext {
public:
  ImportContext();

  // Non-zero when the file's extension is switched on in a media kind that is imported.
  int IsImportTarget(const std::filesystem::path& path) const;

  // Empties the duplicate table, the scanned dates and the date cache: each run knows only what
  // its own output folder holds, so a change of output folder can never hide a file.
  void BeginRun();

  CompareFile_CL DuplicateTable;
  // Dates (year, month, day, as far as the layout's folder names show them) whose date folder
  // has been scanned into the table in this run.
  std::set<std::array<std::uint16_t, 3>> ScannedDates;
  CaptureDateCache_CL CaptureDates;
  std::filesystem::path TempFolder;
  CompareFileInfo_CL MovieExtensions;
  CompareFileInfo_CL PhotoExtensions;
  CompareFileInfo_CL SoundExtensions;
  std::int32_t OutputFormatType = 3;
  std::int32_t ImportPhotos = 0;
  std::int32_t ImportMovies = 0;
  std::int32_t ImportSounds = 0;
  // Threads an import uses to read, hash and copy ahead of its own: 0 for as many as suit the
  // machine, 1 for none (everything in order on the run's thread). Names, counts and log lines
  // are the same either way.
  std::int32_t ImportThreads = 0;
};

} // namespace lumicrate
