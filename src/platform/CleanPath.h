// Paths given by a person (a command-line argument, the output folder field) in the form the
// runs and their log lines expect: without the trailing slashes a person may type.
#pragma once

#include <filesystem>
#include <string>

namespace lumicrate {

// Relative paths are taken from the current folder; "/" stays "/".
// Absolute, without "." or "..", and without a trailing slash.
std::filesystem::path CleanPath(const std::filesystem::path& path);

// The text with one trailing "/" removed: "a/b/" gives "a/b", "a/b//" gives "a/b/". The root
// "/" stays, since without its slash it would name no folder at all.
std::string RemoveOneTrailingSeparator(std::string text);

// The path without any trailing "/"; "/" stays.
std::filesystem::path WithoutTrailingSeparators(const std::filesystem::path& path);

} // namespace lumicrate
