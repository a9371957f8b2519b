// A symbolic link to a folder counts as a sub-folder, as a folder the user sees in a file
// manager does.
#include "run/MainWindowRules.h"

#include <cstdio>

#include "platform/Utf.h"

namespace lumicrate {

std::string ImportConfirmationText(ImportMode mode, const std::string& sourceFolder, const std::string& deviceName) {
  std::string text = mode == ImportMode::Folder ? "フォルダ\"" + sourceFolder + "\"が選択されました。\r\n"
                                                : "デバイス\"" + deviceName + "\"が接続されました。\r\n";
  text += "写真、動画ファイルの取り込みを開始しますか？\r\n\r\n";
  text += "(iPhoneの場合は、「このコンピュータを信頼しますか？」とiPhoneに表示されていますので、「信頼」を選択して"
          "おいてください。)\r\n";
  return text;
}

std::string RunEndText(ImportMode mode, HRESULT result, const SelectedRunReport& report) {
  const bool album = mode == ImportMode::Album;
  if (Succeeded(result)) {
    return album ? "写真一覧の生成が完了しました。" : "写真の取り込みが完了しました。";
  }
  // Only a Device run that failed without finding its device gets this advice. Any other mode goes
  // on to the code and reason below, whatever deviceFound holds.
  if (mode == ImportMode::Device && !report.deviceFound) {
    return "デバイスが見つからないため、写真を取り込めませんでした。\r\n接続を確かめてから、もう一度お試しください。";
  }
  char code[32];
  // The result is printed as its unsigned bit pattern in eight hex digits, so a negative HRESULT
  // such as -1 reads "0xffffffff", not a signed decimal.
  std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(result));
  const std::string reason = ResultMessage(result);
  std::string text = album ? "写真一覧の生成に失敗しました。" : "写真の取り込みに失敗しました。";
  // An empty reason leaves only the code in the parentheses, with no trailing space.
  text += "\r\n(" + std::string(code) + (reason.empty() ? "" : " " + reason) + ")";
  // An album run copies no files, so neither a failed copy nor a copied count is added for it.
  if (album) {
    return text;
  }
  if (!report.failedSource.empty()) {
    text +=
        "\r\n\r\nコピー元 = " + report.failedSource.string() + "\r\nコピー先 = " + report.failedDestination.string();
  }
  // RunSelectedImport sets started only once the output folder exists. A run whose folder could
  // not be made therefore shows no count at all, rather than a count of zero.
  if (report.started) {
    text += "\r\n\r\nそれまでにコピーしたファイルの数 = " + std::to_string(report.copiedFiles);
  }
  return text;
}

std::filesystem::path AlbumIndexPath(const std::string& outputFolder) {
  // An empty field gives an empty path, not a relative path below the current folder.
  if (outputFolder.empty()) {
    return {};
  }
  return std::filesystem::path(RemoveOneTrailingSeparator(outputFolder)) / kAlbumFolderName / kAlbumIndexName;
}

bool CanGenerateAlbum(const std::filesystem::path& outputFolder) {
  if (outputFolder.empty()) {
    return false;
  }
  std::error_code ec;
  // Errors in opening or advancing the iterator land in ec and end the loop. A missing or
  // unreadable folder then gives false instead of throwing.
  for (auto it = std::filesystem::directory_iterator(outputFolder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // The type error is kept apart from ec, so an entry whose type cannot be read is skipped
    // without ending the walk.
    std::error_code typeError;
    if (it->is_directory(typeError) && !AsciiEqualsIgnoreCase(it->path().filename().string(), kAlbumFolderName)) {
      return true;
    }
  }
  return false;
}

} // namespace lumicrate
