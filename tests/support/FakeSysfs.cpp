// Attributes end in a line feed as the kernel's do; a partition says so in its "partition" file.
#include "support/FakeSysfs.h"

namespace lumicrate::test {

void FakeSysfs::Disk(const std::string& path, const std::string& removable, const std::string& vendor,
                     const std::string& model) {
  // create_directories also makes every missing parent, so one call is enough for a disk nested
  // deep in the tree. The device folder must exist before vendor and model are written into it.
  std::filesystem::create_directories(root_ / path / "device");
  WriteBytes(root_ / path / "removable", removable + "\n");
  WriteBytes(root_ / path / "device/vendor", vendor + "\n");
  WriteBytes(root_ / path / "device/model", model + "\n");
}

void FakeSysfs::Partition(const std::string& path, const std::string& number) {
  std::filesystem::create_directories(root_ / path);
  // The partition attribute is always "1", whatever device number the partition gets.
  WriteBytes(root_ / path / "partition", "1\n");
  Link(path, number);
}

void FakeSysfs::Link(const std::string& path, const std::string& number) {
  std::filesystem::create_directories(DevBlock());
  // create_symlink throws if DevBlock()/number already exists, so each number can be linked only
  // once per tree. The link points at the absolute path under root_.
  std::filesystem::create_symlink(root_ / path, DevBlock() / number);
}

void FakeSysfs::MountTable(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // Every line, the last one too, ends in a line feed; an empty vector writes an empty file.
    text += line + "\n";
  }
  WriteBytes(MountInfo(), text);
}

} // namespace lumicrate::test
