// errno -> Windows error number -> HRESULT, and back to the system's message text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <locale.h>

#include "platform/HResult.h"
#include "support/JapaneseLocale.h"

namespace lumicrate {
namespace {

// Tests the mapping from errno to a Windows-style HRESULT and back, together with the message text
// for each code. It checks that messages stay Japanese whether or not a Japanese locale is set. 0
// or a negative value passes through HResultFromWin32 unchanged. A positive number keeps only its
// low 16 bits under 0x80070000: 2 gives 0x80070002 and 0x12345 gives 0x80072345.
TEST(HResultTest, Win32CodesWrapAsWindowsDoes) {
  EXPECT_EQ(HResultFromWin32(0), 0);
  EXPECT_EQ(HResultFromWin32(-5), -5) << "0 or negative passes unchanged";
  EXPECT_EQ(static_cast<std::uint32_t>(HResultFromWin32(2)), 0x80070002u);
  EXPECT_EQ(static_cast<std::uint32_t>(HResultFromWin32(0x12345)), 0x80072345u) << "only the low 16 bits";
}

TEST(HResultTest, ErrnoMapsToTheWindowsNumberAndReadsBackWithItsMessage) {
  const struct {
    int err;
    std::uint32_t hr;
    int readsBackAs; // several errno values share a Windows number
  } cases[] = {
      {ENOENT, 0x80070002, ENOENT},
      {EACCES, 0x80070005, EACCES},
      {EPERM, 0x80070005, EACCES},
      {EEXIST, 0x80070050, EEXIST},
      {ENOSPC, 0x80070070, ENOSPC},
      {ENAMETOOLONG, 0x800700CE, ENAMETOOLONG},
      {EIO, 0x8007001F, EIO},
      {EINVAL, 0x80070057, EINVAL},
      {E2BIG, 0x80070057, EINVAL},
      {EROFS, 0x80070013, EROFS},
      {EXDEV, 0x80070011, EXDEV},
      {EWOULDBLOCK, 0x80070021, EWOULDBLOCK},
      {ENOTEMPTY, 0x80070091, ENOTEMPTY},
      {EPROTO, 0x80070000 | (0x2000 + EPROTO), EPROTO}, // no Windows number: still reads back
  };
  for (const auto& c : cases) {
    // Each errno row is checked four ways: the exact HRESULT, that it counts as a failure, which
    // errno it reads back as, and that its message equals that errno's system message.
    const HRESULT hr = HResultFromErrno(c.err);
    EXPECT_EQ(static_cast<std::uint32_t>(hr), c.hr) << std::strerror(c.err);
    EXPECT_TRUE(Failed(hr));
    EXPECT_EQ(ErrnoFromHResult(hr), c.readsBackAs) << std::strerror(c.err);
    // For rows that share a Windows number, such as EPERM and EACCES, the message is that of the
    // errno read back, not of the original.
    EXPECT_EQ(ResultMessage(hr), SystemMessage(c.readsBackAs));
  }
  EXPECT_EQ(HResultFromErrno(0), S_OK);
  EXPECT_EQ(ErrnoFromHResult(S_OK), 0);
  // E_FAIL carries no errno, so it reads back as 0 and has an empty message.
  EXPECT_EQ(ErrnoFromHResult(E_FAIL), 0);
  EXPECT_EQ(ResultMessage(E_FAIL), "");
}

// No letter of the Latin alphabet: the reason reads as Japanese.
bool ReadsAsJapanese(const std::string& text) {
  // UTF-8 bytes of Japanese text are all 0x80 or above, so only ASCII letters can fail the check;
  // an empty text fails too.
  return !text.empty() && std::none_of(text.begin(), text.end(),
                                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(HResultTest, EveryReasonARunCanMeetIsJapaneseWithOrWithoutAJapaneseLocale) {
  const int reasons[] = {ENOSPC, ENOENT, EACCES, EROFS, EIO,   ENAMETOOLONG, EFBIG,
                         EMFILE, ENODEV, EXDEV,  EINTR, EBUSY, EEXIST,       EDQUOT};
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "with ja_JP.UTF-8" : "without a Japanese locale");
    const test::ScopedLocales locales(japanese);
    // A locale that cannot be set up skips the whole test, including the remaining case.
    if (!locales.Problem().empty()) {
      GTEST_SKIP() << locales.Problem();
    }
    for (const int err : reasons) {
      SCOPED_TRACE(std::strerror(err));
      const std::string reason = SystemMessage(err);
      EXPECT_TRUE(ReadsAsJapanese(reason)) << reason;
      // The message through an HRESULT must equal the direct one.
      EXPECT_EQ(ResultMessage(HResultFromErrno(err)), reason);
    }
    // The C library's own text where it has one in Japanese.
    if (japanese && test::HasJapaneseCatalogue()) {
      const locale_t ja = ::newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(nullptr));
      ASSERT_NE(ja, nullptr);
      // With the C library's Japanese catalogue installed, the message is its own strerror_l text
      // for that locale.
      EXPECT_EQ(SystemMessage(ENOSPC), ::strerror_l(ENOSPC, ja));
      ::freelocale(ja);
    }
  }
  // 4095 is used as an errno no mapping knows; even then the fallback text must read as Japanese.
  EXPECT_TRUE(ReadsAsJapanese(SystemMessage(4095))) << "an errno no table knows";
}

} // namespace
} // namespace lumicrate
