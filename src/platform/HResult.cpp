// errno -> Windows error number table and the message text behind a result: always Japanese,
// as the program's boxes are.
#include "platform/HResult.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <string>
#include <utility>

namespace lumicrate {
namespace {

// Where several errno values share a Windows number, the first listed is the one a result
// reads back as, so its message is the plainest text for that number.
constexpr std::array<std::pair<int, std::int32_t>, 33> kErrnoToWin32{{
    {ENOENT, 2},         {ESRCH, 2},       {EACCES, 5},       {EPERM, 5},           {EISDIR, 5},       {EINVAL, 87},
    {E2BIG, 87},         {ENODEV, 1167},   {ENXIO, 1167},     {EMFILE, 4},          {ENFILE, 4},       {EINTR, 1223},
    {ECANCELED, 1223},   {EIO, 31},        {EBADF, 6},        {ENOMEM, 8},          {EFAULT, 487},     {EBUSY, 170},
    {EEXIST, 80},        {EXDEV, 17},      {ENOTDIR, 267},    {ENOSPC, 112},        {EROFS, 19},       {EPIPE, 109},
    {ENAMETOOLONG, 206}, {ENOTEMPTY, 145}, {ETIMEDOUT, 1460}, {ECONNREFUSED, 1225}, {EWOULDBLOCK, 33}, {EFBIG, 223},
    {EOPNOTSUPP, 50},    {EDQUOT, 1295},   {ELOOP, 1921},
}};

// The reasons a run can meet, for machines whose C library has no Japanese texts (no Japanese
// locale, or no catalogue of translations).
constexpr std::array<std::pair<int, const char*>, 40> kJapaneseMessages{{
    {ENOSPC, "ディスクの空き領域が足りません"},
    {ENOENT, "ファイルまたはフォルダが見つかりません"},
    {EACCES, "アクセスが拒否されました"},
    {EPERM, "この操作は許可されていません"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {EIO, "入出力エラーが発生しました"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "システム全体で開いているファイルが多すぎます"},
    {ENODEV, "デバイスが見つかりません"},
    {ENXIO, "デバイスまたはアドレスが見つかりません"},
    {EXDEV, "別のファイルシステムへは移動できません"},
    {EINTR, "処理が中断されました"},
    {EBUSY, "デバイスまたはリソースが使用中です"},
    {EEXIST, "同じ名前のファイルが既にあります"},
    {ENOTDIR, "フォルダではありません"},
    {EISDIR, "フォルダです"},
    {ENOTEMPTY, "フォルダが空ではありません"},
    {EDQUOT, "ディスクの使用量の上限を超えました"},
    {ELOOP, "シンボリックリンクの階層が多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {EINVAL, "引数が正しくありません"},
    {E2BIG, "引数が長すぎます"},
    {EBADF, "ファイル記述子が正しくありません"},
    {EFAULT, "アドレスが正しくありません"},
    {EPIPE, "パイプが切断されました"},
    {ETIMEDOUT, "接続がタイムアウトしました"},
    {ECONNREFUSED, "接続が拒否されました"},
    {EWOULDBLOCK, "リソースが一時的に使用できません"},
    {EOPNOTSUPP, "この操作には対応していません"},
    {ECANCELED, "操作が取り消されました"},
    {ESRCH, "該当するプロセスがありません"},
    {ESTALE, "ファイルハンドルが古くなっています"},
    {ENOTCONN, "接続されていません"},
    {ENOSYS, "この機能は実装されていません"},
    {EOVERFLOW, "値が大きすぎます"},
    {ETXTBSY, "実行中のファイルです"},
    {EPROTO, "プロトコルエラーです"},
    {EREMOTEIO, "リモートの入出力エラーです"},
}};

// The C library's own text in Japanese where this machine has a Japanese locale and the
// catalogue of translations; English (or nothing) otherwise.
std::string CatalogueMessage(int err) {
  const locale_t japanese = ::newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(nullptr));
  if (!japanese) {
    return {};
  }
  std::string text = ::strerror_l(err, japanese);
  ::freelocale(japanese);
  return text;
}

// True when the text holds kana or kanji, so an untranslated (or otherwise translated) text of
// the C library is never taken for a Japanese one.
bool ContainsJapanese(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if ((lead & 0xF0u) == 0xE0u) {
      const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      if (code >= 0x3040 && code <= 0x9FFF) {
        return true;
      }
    }
  }
  return false;
}

// Results whose Windows number has no errno of its own fall back to this private range,
// so the errno can still be recovered for the message text.
constexpr std::int32_t kUnmappedBase = 0x2000;

} // namespace

std::int32_t Win32ErrorFromErrno(int err) {
  if (err == 0) {
    return 0;
  }
  for (const auto& [e, w] : kErrnoToWin32) {
    if (e == err) {
      return w;
    }
  }
  return kUnmappedBase + err;
}

HRESULT HResultFromErrno(int err) {
  return HResultFromWin32(Win32ErrorFromErrno(err));
}

int ErrnoFromHResult(HRESULT hr) {
  if ((static_cast<std::uint32_t>(hr) & 0xFFFF0000u) != 0x80070000u) {
    return 0;
  }
  const std::int32_t code = hr & 0xFFFF;
  for (const auto& [e, w] : kErrnoToWin32) {
    if (w == code) {
      return e;
    }
  }
  return code >= kUnmappedBase ? code - kUnmappedBase : 0;
}

std::string ResultMessage(HRESULT hr) {
  const int err = ErrnoFromHResult(hr);
  return err != 0 ? SystemMessage(err) : std::string();
}

std::string SystemMessage(int err) {
  if (std::string text = CatalogueMessage(err); ContainsJapanese(text)) {
    return text;
  }
  for (const auto& [e, text] : kJapaneseMessages) {
    if (e == err) {
      return text;
    }
  }
  return "システムエラー " + std::to_string(err);
}

} // namespace lumicrate
