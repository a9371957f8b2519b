// Whole files read and written in one call, each failure with its own reason.
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/WholeFile.h"
#include "support/TestSupport.h"

namespace lumicrate {
namespace {

// Checks reading and writing whole files: a shorter write replaces a longer file, a read replaces
// the string's old contents, and each failure keeps the HRESULT of its own errno.
TEST(WholeFileTest, AFileWrittenWholeReadsBackWholeAndReplacesWhatWasThere) {
  const test::TempDir dir;
  const std::string large(200000, 'x');
  ASSERT_EQ(WriteWholeFile(dir / "file", large), S_OK);
  ASSERT_EQ(WriteWholeFile(dir / "file", "short"), S_OK);
  std::string bytes = "stale";
  EXPECT_EQ(ReadWholeFile(dir / "file", bytes), S_OK);
  EXPECT_EQ(bytes, "short");
  ASSERT_EQ(WriteWholeFile(dir / "file", large), S_OK);
  EXPECT_EQ(ReadWholeFile(dir / "file", bytes), S_OK);
  EXPECT_EQ(bytes, large);
}

TEST(WholeFileTest, EachFailureKeepsItsReason) {
  const test::TempDir dir;
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "missing", bytes), HResultFromErrno(ENOENT));
  // A folder opens but cannot be read as a file, so the read fails with EISDIR.
  EXPECT_EQ(ReadWholeFile(dir.Path(), bytes), HResultFromErrno(EISDIR));
  EXPECT_EQ(WriteWholeFile(dir / "missing/file", "a"), HResultFromErrno(ENOENT));
  // /dev/full accepts the open and fails the write with ENOSPC.
  EXPECT_EQ(WriteWholeFile("/dev/full", "a"), HResultFromErrno(ENOSPC));
}

} // namespace
} // namespace lumicrate
