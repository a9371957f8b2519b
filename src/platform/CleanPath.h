// Paths as text: a path given by a person (a command-line argument, the output folder field) in
// the form the runs and their log lines expect, and a file name's extension.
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

// From the last "." of the whole path to its end, the dot included, case unchanged; empty
// without a dot. A dotless file in a dotted folder thus gets a long "extension" that matches
// no table.
std::string GetExtension(const std::filesystem::path& path);

} // namespace lumicrate
