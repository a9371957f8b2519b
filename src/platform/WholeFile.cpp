// A write is judged by its close too: a full disk or a network file system may say only there
// that the bytes did not arrive.
#include "platform/WholeFile.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/FileDescriptor.h"
#include "platform/WriteAll.h"

namespace lumicrate {

HRESULT ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    return HResultFromErrno(errno);
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n == 0) {
      return S_OK;
    }
    if (n < 0 && errno != EINTR) {
      return HResultFromErrno(errno);
    }
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
}

HRESULT WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.Valid()) {
    return HResultFromErrno(errno);
  }
  // A write that takes no more bytes without an error is a full disk.
  errno = 0;
  if (!WriteAll(fd.Get(), bytes)) {
    return HResultFromErrno(errno != 0 ? errno : ENOSPC);
  }
  return fd.Close() == 0 ? S_OK : HResultFromErrno(errno);
}

} // namespace lumicrate
