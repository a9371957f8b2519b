// Qt's own folder chooser, as the program shows it where the desktop offers none of its own:
// where it opens, its side bar and columns readable, its texts in Japanese.
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <gtest/gtest.h>

#include "ui/UiFixture.h"
#include "ui/WhenModal.h"
#include "ui/framework/QtDesktop.h"

namespace lumicrate::test {
namespace {

class FolderChooserTest : public UiTest {};

// Japanese labels carry their access key in brackets, "選択(&C)"; that letter aside.
bool HasLatinLetters(QString text) {
  // Each bracketed access key such as "(&C)" is removed before the search, so "選択(&C)" gives false
  // while "Choose" gives true. The text is taken by value, so the caller's string is left as it
  // was.
  return text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)")))
      .contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

TEST_F(FolderChooserTest, QtsOwnChooserOpensAtTheFolderReadsWholeAndSpeaksJapanese) {
  std::filesystem::create_directories(Home() / "Pictures");
  const std::filesystem::path start = Home() / "写真の出力先";
  std::filesystem::create_directories(start / "2015年");
  const QString startText = QString::fromStdString(start.string());
  bool shown = false;
  // The checks run inside the callback while the dialog is up. The reject at its end closes the
  // dialog as a cancel, which is why Choose below must return no value.
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    shown = true;
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), startText);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("出力先を選ぶ"));
    QStringList places;
    for (const QUrl& url : dialog.sidebarUrls()) {
      places << url.toLocalFile();
    }
    // The side bar holds the home folder, its Pictures folder and the start folder, in that order.
    // Pictures is created above so that it exists.
    EXPECT_EQ(places, (QStringList{QString::fromStdString(Home().string()),
                                   QString::fromStdString((Home() / "Pictures").string()), startText}));
    if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
      EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0)) << "no place name is cut off";
    } else {
      ADD_FAILURE() << "no side bar";
    }
    auto* list = dialog.findChild<QTreeView*>();
    ASSERT_NE(list, nullptr);
    // In Qt's file model, column 2 is the type column and column 0 is the name, which must stay.
    EXPECT_TRUE(list->header()->isSectionHidden(2)) << "no type column saying Folder";
    EXPECT_FALSE(list->header()->isSectionHidden(0));
    // The header's length is the summed width of its visible sections, so if it is at most the
    // viewport width, no column runs past the list.
    EXPECT_LE(list->header()->length(), list->viewport()->width()) << "the columns fit the list";
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      if (button->isVisible() && !button->text().isEmpty()) {
        EXPECT_FALSE(HasLatinLetters(button->text())) << button->text().toStdString();
      }
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisible() && !label->text().isEmpty()) {
        EXPECT_FALSE(HasLatinLetters(label->text())) << label->text().toStdString();
      }
    }
    dialog.reject();
  });
  ui::QtDesktop desktop;
  // The empty optional is what the rejected chooser gives. shown proves that the callback really
  // ran, since the checks inside it would otherwise never have happened.
  EXPECT_FALSE(desktop.Choose(nullptr, QStringLiteral("出力先を選ぶ"), startText).has_value());
  EXPECT_TRUE(shown);
}

} // namespace
} // namespace lumicrate::test
