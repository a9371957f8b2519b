// The table is read through one descriptor kept open, because the kernel reports changes only
// to a reader that holds it; each look reads it whole from the start.
#include "device/MountWatch_CL.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lumicrate {
namespace {

// A mount counts as the same only when its id, device number and mount point all match, so a new
// mount that gets an id used before is still seen as new.
bool SameMount(const MountEntry& a, const MountEntry& b) {
  return a.mountId == b.mountId && a.deviceNumber == b.deviceNumber && a.mountPoint == b.mountPoint;
}

} // namespace

bool IsImportableMount(const MountEntry& mount, bool alreadyMounted, const std::string& outputDevice,
                       const std::filesystem::path& sysDevBlock) {
  // A root other than "/" is a bind mount, and alreadyMounted marks a second view of a device. An
  // empty outputDevice matches no entry, since every parsed entry carries a device number.
  if (alreadyMounted || mount.root != "/" || mount.deviceNumber == outputDevice) {
    return false;
  }
  // Mounts with no block device behind them get nothing here and are never importable.
  const std::optional<BlockDisk> disk = ReadBlockDisk(mount.deviceNumber, sysDevBlock);
  if (!disk) {
    return false;
  }
  // With the error_code overload, a mount point that cannot be read counts as having no DCIM
  // folder instead of throwing.
  std::error_code ec;
  return disk->removable || std::filesystem::is_directory(mount.mountPoint / "DCIM", ec);
}

// Walks up until stat succeeds, so an output folder not yet made is judged by its nearest existing
// parent. The root is its own parent, which ends the loop. st_dev major 8, minor 17 gives "8:17".
std::string DeviceNumberOf(const std::filesystem::path& path) {
  std::filesystem::path probe = path;
  while (!probe.empty()) {
    struct stat info {};
    if (::stat(probe.c_str(), &info) == 0) {
      return std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    }
    if (probe == probe.parent_path()) {
      break;
    }
    probe = probe.parent_path();
  }
  return {};
}

MountWatch_CL::MountWatch_CL(std::filesystem::path mountInfo, std::filesystem::path sysDevBlock)
    : mountInfo_(std::move(mountInfo)), sysDevBlock_(std::move(sysDevBlock)) {}

HRESULT MountWatch_CL::Open() {
  // O_CLOEXEC keeps the table's descriptor out of programs this process starts.
  fd_.Reset(::open(mountInfo_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd_.Valid()) {
    return HResultFromErrno(errno);
  }
  // What is there at the start is judged too, so that taking such a card out is still noticed.
  mounts_.clear();
  // The change is dropped, so nothing mounted now arrives. Importable mounts are still recorded,
  // so their removal is reported later. An empty output folder excludes no device at this point.
  ReadChange({});
  return S_OK;
}

std::vector<MountEntry> MountWatch_CL::ReadTable() const {
  std::string text;
  char buffer[65536];
  // pread always starts at offset 0, so the table is read from its start every time. EINTR
  // retries; any other error, or end of file, stops with what was read so far.
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd_.Get(), buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return ParseMountInfo(text);
}

MountWatch_CL::Known MountWatch_CL::Judge(const MountEntry& entry, bool alreadyMounted,
                                          const std::string& outputDevice) const {
  // Pairs the entry with its verdict so the verdict is not worked out again on later looks.
  return {entry, IsImportableMount(entry, alreadyMounted, outputDevice, sysDevBlock_)};
}

std::string MountWatch_CL::ProductNameOf(const Volume& volume) const {
  BlockDisk disk;
  // Empty when QueryDrive fails; QueryDrive has already traced why.
  return Succeeded(QueryDrive(volume.deviceNumber, disk, sysDevBlock_)) ? ProductName(disk.vendor, disk.model)
                                                                        : std::string();
}

VolumeChange MountWatch_CL::ReadChange(const std::filesystem::path& outputFolder) {
  VolumeChange change;
  if (!fd_.Valid()) {
    return change;
  }
  const std::vector<MountEntry> table = ReadTable();
  const auto inTable = [&](const Known& known) {
    return std::any_of(table.begin(), table.end(),
                       [&](const MountEntry& entry) { return SameMount(entry, known.entry); });
  };
  for (const Known& known : mounts_) {
    // Only importable mounts are reported gone; others leave silently.
    if (known.importable && !inTable(known)) {
      change.removed.push_back({known.entry.mountPoint, known.entry.deviceNumber});
    }
  }
  // Pruning comes before the new entries are judged. A card unmounted and mounted elsewhere in one
  // look therefore arrives again, instead of counting as a second view.
  std::erase_if(mounts_, [&](const Known& known) { return !inTable(known); });

  // A device mounted before, or earlier in this change, makes a new mount of it a second view.
  const std::string outputDevice = outputFolder.empty() ? std::string() : DeviceNumberOf(outputFolder);
  // Device numbers are checked against mounts_ as it grows in this loop. If a card appears at two
  // points in one change, the first arrives and the second is alreadyMounted.
  for (const MountEntry& entry : table) {
    const auto seen = [&](auto same) { return std::any_of(mounts_.begin(), mounts_.end(), same); };
    if (seen([&](const Known& known) { return SameMount(known.entry, entry); })) {
      continue;
    }
    const bool alreadyMounted =
        seen([&](const Known& known) { return known.entry.deviceNumber == entry.deviceNumber; });
    Known judged = Judge(entry, alreadyMounted, outputDevice);
    if (judged.importable) {
      change.arrived.push_back({entry.mountPoint, entry.deviceNumber});
    }
    // Mounts that cannot be imported are kept too, so they are not judged again and their device
    // counts as seen.
    mounts_.push_back(std::move(judged));
  }
  return change;
}

} // namespace lumicrate
