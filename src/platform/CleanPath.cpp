// lexically_normal keeps the trailing slash of "photos/" as an empty last element; the runs
// compare and log paths as text, so it goes.
#include "platform/CleanPath.h"

namespace lumicrate {

std::filesystem::path CleanPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path clean = std::filesystem::absolute(path, ec).lexically_normal();
  if (clean.has_relative_path() && !clean.has_filename()) {
    clean = clean.parent_path();
  }
  return clean;
}

std::string RemoveOneTrailingSeparator(std::string text) {
  if (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

std::filesystem::path WithoutTrailingSeparators(const std::filesystem::path& path) {
  std::string text = path.native();
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

std::string GetExtension(const std::filesystem::path& path) {
  const std::string& text = path.native();
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? std::string() : text.substr(dot);
}

} // namespace lumicrate
