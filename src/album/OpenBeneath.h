// Opening a file below a folder without following a symbolic link at any step, so that a link
// planted inside an album can never lead a rebuild to a file outside it.
#pragma once

#include <string>
#include <sys/stat.h>

#include "platform/FileDescriptor.h"

namespace lumicrate {

// Opens relative (names separated by "/", no "." or "..") below the folder open at folder, on
// the folder's own file system. Invalid, with errno saying why, when a step is a symbolic link
// (ELOOP), leaves the folder or its file system (EXDEV), or cannot be opened.
FileDescriptor OpenBeneath(int folder, const std::string& relative, int flags);

// The same one name at a time, where the kernel has no openat2 (before Linux 5.6, or a
// sandbox that refuses it).
FileDescriptor OpenBeneathStepwise(int folder, const std::string& relative, int flags);

// Opens a regular file below folder for reading and fills info. A FIFO, a device or a socket
// is refused (EINVAL) without ever waiting for a writer.
FileDescriptor OpenRegularBeneath(int folder, const std::string& relative, struct stat& info);

} // namespace lumicrate
