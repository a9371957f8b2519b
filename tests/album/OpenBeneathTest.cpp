// Files below an album folder are reached by name only: no symbolic link at any step, no way
// out of the folder, and nothing that is not a regular file, with and without openat2.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "album/OpenBeneath.h"
#include "support/TestSupport.h"

namespace lumicrate {
namespace {

namespace fs = std::filesystem;

TEST(OpenBeneathTest, OnlyRegularFilesReachedWithoutALinkOpen) {
  const test::TempDir outside;
  test::WriteBytes(outside / "secret", "outside");
  const test::TempDir album;
  fs::create_directories(album / "thumb/2015");
  test::WriteBytes(album / "thumb/2015/a.jpg", "thumbnail");
  test::WriteBytes(album / "top", "top");
  fs::create_symlink(outside.Path(), album / "thumb/2016");
  fs::create_symlink(outside / "secret", album / "thumb/2015/b.jpg");
  fs::create_symlink("2015", album / "thumb/same");
  ASSERT_EQ(::mkfifo((album / "thumb/2015/fifo.jpg").c_str(), 0600), 0);

  const FileDescriptor folder(::open(album.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(folder.Valid());
  struct Case {
    const char* relative;
    const char* bytes; // null: refused
  };
  const Case cases[] = {
      {"thumb/2015/a.jpg", "thumbnail"},
      {"top", "top"},
      {"thumb/2016/secret", nullptr},
      {"thumb/2015/b.jpg", nullptr},
      {"thumb/same/a.jpg", nullptr},
      {"thumb/2015/fifo.jpg", nullptr},
      {"thumb/2015", nullptr},
      {"thumb/../top", nullptr},
      {"thumb/./2015/a.jpg", nullptr},
      {"thumb//2015/a.jpg", nullptr},
      {"/etc/hostname", nullptr},
      {"", nullptr},
      {"thumb/2015/missing.jpg", nullptr},
  };
  using Open = FileDescriptor (*)(int, const std::string&, int);
  for (const Open open : {&OpenBeneath, &OpenBeneathStepwise}) {
    for (const Case& c : cases) {
      const std::string name = std::string(open == &OpenBeneath ? "openat2 " : "stepwise ") + c.relative;
      // Stepwise where the kernel has openat2 too, so both ways are seen here.
      FileDescriptor fd = open(folder.Get(), c.relative, O_RDONLY | O_NONBLOCK);
      struct stat info {};
      const bool regular = fd.Valid() && ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
      if (open == &OpenBeneath) {
        fd = OpenRegularBeneath(folder.Get(), c.relative, info);
        EXPECT_EQ(fd.Valid(), regular) << name;
      }
      ASSERT_EQ(regular, c.bytes != nullptr) << name;
      if (c.bytes) {
        char buffer[32] = {};
        EXPECT_EQ(::pread(fd.Get(), buffer, sizeof buffer - 1, 0), static_cast<ssize_t>(std::strlen(c.bytes)));
        EXPECT_STREQ(buffer, c.bytes) << name;
      }
    }
  }
}

} // namespace
} // namespace lumicrate
