// mkfs.ext4 fills the image from a folder by itself, so no mount is needed to put files on it.
#include "support/LoopImage.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "import/ImportFixtures.h"

namespace lumicrate::test {
namespace {

// Single quotes keep a path with spaces as one word for the shell.
std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Returns what the command printed, with any trailing line feeds and spaces removed, so
// "/dev/loop3\n" becomes "/dev/loop3". If popen fails, the result is empty.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    return text;
  }
  std::array<char, 256> buffer{};
  // A line longer than 255 characters arrives in several pieces, which are appended in order.
  while (std::fgets(buffer.data(), buffer.size(), pipe)) {
    text += buffer.data();
  }
  ::pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

} // namespace

std::string LoopImage::Unavailable() {
  if (::geteuid() != 0) {
    return "loop-mounting a file-system image needs root";
  }
  if (!Run("command -v mkfs.ext4 >/dev/null && command -v losetup >/dev/null")) {
    return "mkfs.ext4 or losetup is missing (e2fsprogs, mount)";
  }
  // This runs once per process, and later calls return the stored result. Making "/" recursively
  // private keeps the test's mounts from spreading to the machine's namespace.
  static const std::string isolated = [] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return "no mount namespace of the test's own";
    }
    return "";
  }();
  return isolated;
}

LoopImage::LoopImage(const std::filesystem::path& contents, const std::filesystem::path& image) {
  // truncate makes an 8 MiB file, and mkfs.ext4 -d copies the contents folder into it. -F lets
  // mkfs work on a plain file.
  const std::string make = "truncate -s 8M " + Quoted(image) + " && mkfs.ext4 -q -F -d " + Quoted(contents) + " " +
                           Quoted(image) + " >/dev/null 2>&1";
  if (Run(make)) {
    // losetup -f picks the first free loop device, and --show prints its name. On failure device_
    // stays empty, so Attached() is false.
    device_ = Output("losetup -f --show " + Quoted(image) + " 2>/dev/null");
  }
}

LoopImage::~LoopImage() {
  // The image is unmounted before the loop device is detached.
  Unmount();
  if (Attached()) {
    Run("losetup -d " + device_ + " 2>/dev/null");
  }
}

bool LoopImage::Mount(const std::filesystem::path& mountPoint) {
  if (!Attached() || ::mount(device_.c_str(), mountPoint.c_str(), "ext4", 0, nullptr) != 0) {
    return false;
  }
  // mountPoint_ is recorded only after a mount succeeds, so Unmount never touches a mount that
  // failed.
  mountPoint_ = mountPoint;
  return true;
}

MountedCameraCard::MountedCameraCard(const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::create_directories(folder / "files/DCIM/100CANON");
  // The mount point must exist before Mount is called.
  std::filesystem::create_directories(MountPoint());
  MakePhoto(folder / "files/DCIM/100CANON/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  image_ = std::make_unique<LoopImage>(folder / "files", folder / "card.img");
  mounted_ = image_->Attached() && image_->Mount(MountPoint());
}

void LoopImage::Unmount() {
  if (!mountPoint_.empty()) {
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    // Clearing mountPoint_ makes a second Unmount, such as the one the destructor makes, do
    // nothing. MNT_DETACH unmounts at once even while files are still open.
    mountPoint_.clear();
  }
}

} // namespace lumicrate::test
