// A chooser closed without a choice changes nothing; it opens at the initial folder, else the
// Pictures folder, else the home folder.
#include "ui/settings/FolderSelectDialog_CL.h"

#include "platform/UserFolders.h"

namespace lumicrate::ui {

bool FolderSelectDialog_CL::Browse(QWidget* owner, const QString& title, QString& path) {
  const QString start = QString::fromStdString(FolderChooserStart(initialFolder_.toStdString()).string());
  const std::optional<QString> chosen = chooser_.Choose(owner, title, start);
  if (!chosen || chosen->isEmpty()) {
    return false;
  }
  path = *chosen;
  return true;
}

} // namespace lumicrate::ui
