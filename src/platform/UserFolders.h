// Where the user's own folders are: the XDG documents folder stands in for "My Documents", the
// XDG pictures folder is where a folder chooser opens by default.
#pragma once

#include <filesystem>

namespace lumicrate {

// XDG_DOCUMENTS_DIR from user-dirs.dirs ($XDG_CONFIG_HOME or ~/.config), else $HOME/Documents.
// A folder switched off there ("$HOME/") gives the home folder, as xdg-user-dir does.
std::filesystem::path DocumentsFolder();
// XDG_PICTURES_DIR likewise, else $HOME/Pictures.
std::filesystem::path PicturesFolder();
// $HOME, else the account's home folder from the password database.
std::filesystem::path HomeFolder();
// Where a folder chooser opens: preferred when it is a folder, else the Pictures folder when
// there is one, else the home folder; never the process's working folder.
std::filesystem::path FolderChooserStart(const std::filesystem::path& preferred);

} // namespace lumicrate
