// openat2 resolves the whole path in the kernel under RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS;
// without it each name is opened from the folder before it with O_NOFOLLOW.
#include "album/OpenBeneath.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace lumicrate {
namespace {

std::atomic<bool> noOpenat2{false};

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

// Names only, so both ways of opening take the same paths.
bool IsPlainPath(std::string_view relative) {
  for (size_t start = 0;;) {
    const size_t slash = relative.find('/', start);
    if (!IsPlainName(relative.substr(start, slash == std::string_view::npos ? slash : slash - start))) {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    start = slash + 1;
  }
}

bool SameFileSystem(int fd, dev_t device) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_dev == device;
}

} // namespace

FileDescriptor OpenBeneath(int folder, const std::string& relative, int flags) {
  if (!IsPlainPath(relative)) {
    errno = EXDEV;
    return {};
  }
  if (!noOpenat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    const long fd = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (fd >= 0) {
      return FileDescriptor(static_cast<int>(fd));
    }
    // A sandbox's filter may answer EPERM for a system call it does not know.
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG) {
      return {};
    }
    noOpenat2.store(true, std::memory_order_relaxed);
  }
  return OpenBeneathStepwise(folder, relative, flags);
}

FileDescriptor OpenBeneathStepwise(int folder, const std::string& relative, int flags) {
  struct stat top {};
  if (!IsPlainPath(relative)) {
    errno = EXDEV;
    return {};
  }
  if (::fstat(folder, &top) != 0) {
    return {};
  }
  FileDescriptor current;
  int at = folder;
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    const std::string name = relative.substr(start, slash == std::string::npos ? slash : slash - start);
    const bool last = slash == std::string::npos;
    const int stepFlags = last ? flags | O_NOFOLLOW | O_CLOEXEC : O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor next(::openat(at, name.c_str(), stepFlags));
    if (!next.Valid()) {
      return {};
    }
    if (!SameFileSystem(next.Get(), top.st_dev)) {
      errno = EXDEV;
      return {};
    }
    if (last) {
      return next;
    }
    current = std::move(next);
    at = current.Get();
    start = slash + 1;
  }
}

FileDescriptor OpenRegularBeneath(int folder, const std::string& relative, struct stat& info) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor fd = OpenBeneath(folder, relative, O_RDONLY | O_NONBLOCK);
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return {};
  }
  return fd;
}

} // namespace lumicrate
