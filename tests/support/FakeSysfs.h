// A sysfs tree made in a test: disks and partitions below devices/, each block device reached
// through dev/block/MAJOR:MINOR as the kernel's are, and a mount table beside them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace lumicrate::test {

class FakeSysfs {
public:
  // A disk at path (below the tree's root) with its removable attribute and the vendor and model
  // of its device folder, each written as given.
  void Disk(const std::string& path, const std::string& removable, const std::string& vendor, const std::string& model);
  // A partition of the disk it lies in, with that device number ("8:17").
  void Partition(const std::string& path, const std::string& number);
  // Makes number name the block device at path.
  void Link(const std::string& path, const std::string& number);
  // The mount table, one /proc/self/mountinfo line each.
  void MountTable(const std::vector<std::string>& lines);

  std::filesystem::path operator/(const std::string& name) const { return root_ / name; }
  std::filesystem::path DevBlock() const { return root_ / "dev/block"; }
  std::filesystem::path MountInfo() const { return root_ / "mountinfo"; }

private:
  TempDir root_;
};

} // namespace lumicrate::test
