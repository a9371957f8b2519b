// Reading and writing a whole file in one call, with the reason when it fails: what the
// settings file and the album's pages and thumbnails are read and written with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/HResult.h"

namespace lumicrate {

// The whole file into bytes; 0, or the error that kept it from being read whole
// (HResultFromErrno(ENOENT) for a missing file).
HRESULT ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Creates or truncates the file (mode 0666 less the umask) and writes the bytes; 0, or the error
// of the open, the write or the close, which some file systems report only then.
HRESULT WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace lumicrate
