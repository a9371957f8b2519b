// Only web addresses and files that exist are handed to the desktop, so no other kind of
// address (a script, a custom scheme) is ever opened on the program's behalf.
#include "ui/framework/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QTreeView>
#include <QUrl>

#include "app/ActivityLog.h"
#include "platform/UserFolders.h"

namespace lumicrate::ui {
namespace {

QMessageBox::Icon ToQt(BoxIcon icon) {
  switch (icon) {
  case BoxIcon::Exclamation:
    return QMessageBox::Warning;
  case BoxIcon::Question:
    return QMessageBox::Question;
  case BoxIcon::Information:
    break;
  }
  return QMessageBox::Information;
}

// The home folder, the Pictures folder and the folder the chooser opens at, each once.
QList<QUrl> SidebarPlaces(const QString& start) {
  QList<QUrl> places;
  for (const QString& folder :
       {QString::fromStdString(HomeFolder().string()), QString::fromStdString(PicturesFolder().string()), start}) {
    const QUrl url = QUrl::fromLocalFile(folder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !places.contains(url)) {
      places.append(url);
    }
  }
  return places;
}

QString BoxText(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void QtDesktop::Inform(QWidget* owner, const QString& text, const QString& caption, BoxIcon icon) {
  QMessageBox box(ToQt(icon), caption, BoxText(text), QMessageBox::Ok, owner);
  box.exec();
}

bool QtDesktop::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, BoxText(text), QMessageBox::Yes | QMessageBox::No, owner);
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDesktop::Choose(QWidget* owner, const QString& title, const QString& initialFolder) {
  // The desktop's own chooser where its platform theme offers one (GTK, KDE, the portal);
  // otherwise Qt's, which the steps below make readable.
  QFileDialog dialog(owner, title, initialFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setSidebarUrls(SidebarPlaces(initialFolder));
  // Every entry is a folder, so the size and type columns say nothing; the name takes their room.
  if (auto* list = dialog.findChild<QTreeView*>()) {
    list->header()->setSectionHidden(1, true);
    list->header()->setSectionHidden(2, true);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
    sidebar->setMinimumWidth(sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8);
  }
  dialog.resize(dialog.sizeHint().expandedTo(QSize(720, 440)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front();
}

void QtDesktop::OpenWithShell(const std::string& fileOrAddress) {
  QUrl url;
  switch (ClassifyShellTarget(fileOrAddress)) {
  case ShellTarget::WebAddress:
    url = QUrl(QString::fromStdString(fileOrAddress));
    break;
  case ShellTarget::File:
    url = QUrl::fromLocalFile(QString::fromStdString(fileOrAddress));
    break;
  case ShellTarget::Refused:
    Log().Write("開けないため開きません = \"%s\"", fileOrAddress.c_str());
    return;
  }
  QMetaObject::invokeMethod(
      qApp, [url] { QDesktopServices::openUrl(url); }, Qt::AutoConnection);
}

} // namespace lumicrate::ui
