// Reads user-dirs.dirs as the shell that xdg-user-dir uses would: XDG_DOCUMENTS_DIR="$HOME/..."
// or an absolute path, backslash escapes undone, the last assignment winning.
#include "platform/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace lumicrate {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    return home;
  }
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
    return entry->pw_dir;
  }
  return "/";
}

namespace {

// The folder one line names, or nothing when the line is not a usable assignment of key.
std::optional<std::filesystem::path> FolderLine(std::string_view line, std::string_view key,
                                                const std::filesystem::path& home) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line.substr(first, key.size()) != key ||
      line.substr(first + key.size(), 2) != "=\"") {
    return std::nullopt;
  }
  std::string value;
  bool closed = false;
  for (size_t i = first + key.size() + 2; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    if (line[i] == '\\' && i + 1 < line.size()) {
      ++i;
    }
    value.push_back(line[i]);
  }
  if (!closed) {
    return std::nullopt;
  }
  constexpr std::string_view kHome = "$HOME";
  if (value.rfind(kHome, 0) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    // "$HOME" or "$HOME/" alone is how a user switches the folder off: the home folder stands in.
    const std::filesystem::path relative = std::filesystem::path(value.substr(kHome.size())).relative_path();
    return relative.empty() ? home : home / relative;
  }
  if (!value.empty() && value.front() == '/') {
    return std::filesystem::path(value);
  }
  return std::nullopt;
}

// The folder user-dirs.dirs gives for key, else home / fallback.
std::filesystem::path UserFolder(std::string_view key, const char* fallback) {
  const std::filesystem::path home = HomeFolder();
  std::filesystem::path config = home / ".config";
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  }
  std::optional<std::filesystem::path> named;
  std::ifstream dirs(config / "user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    if (auto folder = FolderLine(line, key, home)) {
      named = std::move(folder);
    }
  }
  return named ? *named : home / fallback;
}

} // namespace

std::filesystem::path DocumentsFolder() {
  return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::filesystem::path PicturesFolder() {
  return UserFolder("XDG_PICTURES_DIR", "Pictures");
}

std::filesystem::path FolderChooserStart(const std::filesystem::path& preferred) {
  std::error_code ec;
  for (const std::filesystem::path& folder : {preferred, PicturesFolder()}) {
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
      return folder;
    }
  }
  return HomeFolder();
}

} // namespace lumicrate
