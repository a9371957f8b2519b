// The bytes every album page shares, the CR LF file writer and the zone mark of the viewer page.
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include "AlbumFixture.h"
#include "album/PageWriter.h"
#include "support/TestSupport.h"

namespace lumicrate {
namespace {

// Header and footer, converted and written with CR LF, must equal kEmptyIndexPage byte for byte,
// so any change to the shared page bytes must change that constant too.
TEST(PageWriterTest, EmptyPageIsACompleteDocumentInUtf8WithCrLf) {
  test::TempDir dir;
  AlbumOptions options;
  options.Heading = "<h1>写真一覧</h1>";
  std::string page;
  WritePageHeader(options, page, "写真一覧", ".");
  WritePageFooter(page);
  ASSERT_EQ(WriteTextFile(dir / "index.html", WideToUtf8(page)), S_OK);
  EXPECT_EQ(test::ReadBytes(dir / "index.html"), test::kEmptyIndexPage);
}

// Month pages pass ".." as the relative root, so their stylesheet link climbs one folder.
TEST(PageWriterTest, MonthPagesLinkTheStyleSheetOneFolderUp) {
  const AlbumOptions options;
  std::string page;
  WritePageHeader(options, page, "写真一覧 - 2015年01月", "..");
  EXPECT_NE(page.find("<title>写真一覧 - 2015年01月</title>\n<link href=\"../make_photo_album.css\""),
            std::string::npos);
}

TEST(PageWriterTest, WriteTextFileStoresEveryLineFeedAsCrLfAndTruncates) {
  test::TempDir dir;
  test::WriteBytes(dir / "page.html", std::string(100, 'x'));
  // Every "\n" gains a CR, including one that already follows a CR: "b\r\n" becomes "b\r\r\n". The
  // 100-byte old file must not leave bytes behind, and a missing folder gives ENOENT rather than
  // being created.
  ASSERT_EQ(WriteTextFile(dir / "page.html", "a\nb\r\n\n"), S_OK);
  EXPECT_EQ(test::ReadBytes(dir / "page.html"), "a\r\nb\r\r\n\r\n");
  EXPECT_EQ(WriteTextFile(dir / "missing" / "page.html", "a"), HResultFromErrno(ENOENT));
}

// Valid UTF-8 passes through unchanged; the stray byte 0xFF becomes U+FFFD, encoded as EF BF BD.
TEST(PageWriterTest, WideToUtf8KeepsValidTextAndMendsStrayBytes) {
  EXPECT_EQ(WideToUtf8("写真一覧 abc"), "写真一覧 abc");
  EXPECT_EQ(WideToUtf8("a\xff"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(PageWriterTest, MarkLocalZoneWritesTheTwentySixBytesAndLeavesTheContent) {
  test::TempDir dir;
  const auto page = dir / "picture.html";
  test::WriteBytes(page, "<p>viewer</p>");
  // A throwaway attribute probes whether the file system keeps user extended attributes at all.
  if (::setxattr(page.c_str(), "user.probe", "x", 1, 0) != 0) {
    GTEST_SKIP() << "this file system keeps no user extended attributes (errno " << errno << ")";
  }
  MarkLocalZone(page, 0);
  char value[64] = {};
  const ssize_t size = ::getxattr(page.c_str(), kZoneAttribute, value, sizeof value);
  // "[ZoneTransfer]\r\n" is 16 bytes and "ZoneId=0\r\n" is 10, which makes 26.
  ASSERT_EQ(size, 26);
  EXPECT_EQ(std::string(value, 26), "[ZoneTransfer]\r\nZoneId=0\r\n");
  EXPECT_EQ(test::ReadBytes(page), "<p>viewer</p>");

  // As with the Windows stream, marking a missing file creates it empty.
  MarkLocalZone(dir / "new.html", 3);
  // Zone 3 is also one digit, so the new file's mark is 26 bytes as well.
  EXPECT_TRUE(std::filesystem::exists(dir / "new.html"));
  EXPECT_EQ(std::filesystem::file_size(dir / "new.html"), 0u);
  EXPECT_EQ(::getxattr((dir / "new.html").c_str(), kZoneAttribute, value, sizeof value), 26);
}

} // namespace
} // namespace lumicrate
