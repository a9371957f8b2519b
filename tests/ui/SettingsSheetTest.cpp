// The settings sheet on the offscreen platform: every page's controls, what OK, 適用 and
// キャンセル store, the add dialog, the extension pages' context menu and the version sheet.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "app/Product.h"
#include "support/ReplacementCounter.h"
#include "ui/UiFixture.h"
#include "ui/WhenModal.h"
#include "ui/framework/ControlBase_CL.h"
#include "ui/framework/Controls.h"
#include "ui/settings/DialogAddUserExt_CL.h"
#include "ui/settings/PropAppExtSetting_CL.h"
#include "ui/settings/PropAppSetting_CL.h"
#include "ui/settings/PropAppVersion_CL.h"
#include "ui/settings/PropertySheetBuilder.h"
#include "ui/settings/SettingsSheets.h"

namespace lumicrate::test {
namespace {

using ui::DialogAddUserExt_CL;
using ui::PropAppExtSetting_CL;
using ui::PropertySheetBuilder;

// The label text for an extension page. It is also the expected text of that page's control
// 0x1100.
const QString kLabel = QStringLiteral("比較の対象とする拡張子");

// Gives the visible text of a button, label or group box. Any other widget, such as the extension
// list, gives an empty string, which is what the page table expects for it.
QString TextOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    // The icon button shows no text; it keeps it for accessibility.
    return button->text().isEmpty() ? button->accessibleName() : button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    return group->title();
  }
  return {};
}

// A missing control gives an empty rectangle, so a position check fails instead of dereferencing
// null.
QRect RectOf(const QWidget* widget) {
  return widget ? widget->geometry() : QRect();
}

// Sends a press and then its release, so the widget sees a whole keystroke.
void PressKey(QWidget& widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// Matches column 0 exactly and is case-sensitive. It returns -1 when no row matches, which the
// tests also use to check that a row is gone.
int RowOf(const QTreeWidget& list, const QString& extension) {
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    if (list.topLevelItem(row)->text(0) == extension) {
      return row;
    }
  }
  return -1;
}

class SettingsSheetTest : public UiTest {
protected:
  // Stores one user sound extension, .flac, with its flag set, then reloads the context. The sound
  // table therefore starts with this user row next to the built-in ones.
  void SetUp() override {
    UiTest::SetUp();
    Settings().WriteInt("COMPARE_EXT_INFO_SND", "count", 1);
    Settings().WriteString("COMPARE_EXT_INFO_SND", "item0", "1|.flac");
    Context().LoadImportSettings(Settings());
  }

  // The raw file, so that a test can check byte for byte that nothing was written.
  std::string Bytes() const { return ReadBytes(DataFolder() / "Lumicrate.ini"); }

  ScriptedDesktop desktop;
};

TEST_F(SettingsSheetTest, PagesCreateTheirControlsInOrderWithTheirIdsTextsAndPlaces) {
  ui::PropAppSetting_CL app(Context());
  PropAppExtSetting_CL photos(kLabel, Context().PhotoExtensions);
  ui::PropAppVersion_CL version(Settings(), desktop);
  PropertySheetBuilder sheet(Settings());
  sheet.AddPage(app, QStringLiteral("アプリ設定"));
  sheet.AddPage(photos, QStringLiteral("写真拡張子"));
  sheet.AddPage(version, QStringLiteral("バージョン情報"));
  sheet.Initialise();
  sheet.show();
  // Each tab is made current once, so every page has been opened before its controls are looked
  // up.
  for (int tab = 0; tab < 3; ++tab) {
    sheet.Tabs().setCurrentIndex(tab);
  }
  const QSize page = sheet.PageSize();
  EXPECT_EQ(app.size(), page);
  const auto metrics = app.LayoutMetrics();
  const int cw = metrics.cw;
  const int ch = metrics.ch;

  // For each page, the expected texts of the controls with ids 0x1100 upward, in order. The check
  // after the inner loop finds no control at the next id, so the count is exact as well.
  const struct {
    const QWidget* page;
    std::vector<QString> texts; // by id from 0x1100
  } pages[] = {
      {&app, {"写真を取り込む", "動画を取り込む", "音声を取り込む", "整理するファイル"}},
      {&photos, {kLabel, ""}},
      {&version,
       {"バージョンアップの通知をしない", "OK", "Version : 1.0.0", "\u3000", "サポートサイトへ",
        "\u3000\u3000サポートサイトへ\u3000\u3000", "バージョンアップの通知", "バージョン情報"}},
  };
  for (const auto& p : pages) {
    for (size_t i = 0; i < p.texts.size(); ++i) {
      const QWidget* control = FindControl(*p.page, 0x1100 + static_cast<int>(i));
      ASSERT_TRUE(control) << std::hex << 0x1100 + i;
      EXPECT_EQ(TextOf(control), p.texts[i]) << std::hex << 0x1100 + i;
    }
    EXPECT_FALSE(FindControl(*p.page, 0x1100 + static_cast<int>(p.texts.size())));
  }

  // The import page: the boxes stacked from ch with 4 pixels between, inside the group box.
  const QRect photo = RectOf(FindControl(app, 0x1100));
  // The first box sits at (14, ch), and the second sits its height plus 4 below. The group box
  // 0x1103 spans the page width and is 6 ch tall.
  EXPECT_EQ(photo.topLeft(), QPoint(14, ch));
  EXPECT_EQ(RectOf(FindControl(app, 0x1101)).topLeft(), QPoint(14, ch + photo.height() + 4));
  EXPECT_EQ(RectOf(FindControl(app, 0x1103)), QRect(0, 0, page.width(), 6 * ch));
  for (const int id : {0x1100, 0x1101, 0x1102}) {
    EXPECT_TRUE(FindControl<QCheckBox>(app, id)->isChecked()) << "all kinds are imported by default";
  }

  // The extension page: the list below the label, with its two columns.
  const QRect label = RectOf(FindControl(photos, 0x1100));
  auto* list = FindControl<QTreeWidget>(photos, 0x1101);
  ASSERT_TRUE(list);
  EXPECT_EQ(label.topLeft(), QPoint(0, 4));
  // The list starts 4 pixels below the label, which itself sits at y 4. It is page width - cw wide
  // and page height - 2 ch tall, with columns of 7 cw and 20 cw.
  EXPECT_EQ(list->geometry(), QRect(8, 4 + label.height() + 4, page.width() - cw, page.height() - 2 * ch));
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("拡張子"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Content Type"));
  EXPECT_EQ(list->header()->sectionSize(0), 7 * cw);
  EXPECT_EQ(list->header()->sectionSize(1), 20 * cw);
  // The photo table holds 16 built-in extensions, and .jpg is among them, checked.
  EXPECT_EQ(list->topLevelItemCount(), 16);
  const int jpg = RowOf(*list, ".jpg");
  ASSERT_GE(jpg, 0);
  EXPECT_EQ(list->topLevelItem(jpg)->text(1), QStringLiteral("image/jpeg"));
  EXPECT_EQ(list->topLevelItem(jpg)->checkState(0), Qt::Checked);

  // The version page: the icon button and the texts stacked from 5 ch, the icon 8 pixels in.
  EXPECT_EQ(RectOf(FindControl(version, 0x1100)).topLeft(), QPoint(cw / 2, ch));
  const QRect icon = RectOf(FindControl(version, 0x1101));
  // The icon button is 36 by 36 at (cw / 2 + 8, 5 ch). The version text follows 4 pixels below it,
  // for example at y 5 * 16 + 36 + 4 = 120 when ch is 16.
  EXPECT_EQ(icon, QRect(cw / 2 + 8, 5 * ch, 36, 36));
  EXPECT_EQ(RectOf(FindControl(version, 0x1102)).topLeft(), QPoint(cw / 2, 5 * ch + 36 + 4));
  EXPECT_EQ(RectOf(FindControl(version, 0x1105)).x(), cw);
  // The notice group (0x1106) is 3 ch tall at the top. The information group (0x1107) starts at 4
  // ch, spans the width, is at least 8 ch tall and encloses the site button 0x1105.
  EXPECT_EQ(RectOf(FindControl(version, 0x1106)), QRect(0, 0, page.width(), 3 * ch));
  const QRect information = RectOf(FindControl(version, 0x1107));
  EXPECT_EQ(information.topLeft(), QPoint(0, 4 * ch));
  EXPECT_EQ(information.width(), page.width());
  EXPECT_GE(information.height(), 8 * ch);
  EXPECT_TRUE(information.contains(RectOf(FindControl(version, 0x1105)))) << "the group box holds its stack";
  // The notify check box starts unchecked.
  EXPECT_FALSE(FindControl<QCheckBox>(version, 0x1100)->isChecked());
}

TEST_F(SettingsSheetTest, EveryPageGetsTheAreaTheLargestNeedsWithTheStyleMarginsAroundIt) {
  ui::PropAppSetting_CL app(Context());
  PropAppExtSetting_CL photos(kLabel, Context().PhotoExtensions);
  ui::PropAppVersion_CL version(Settings(), desktop);
  PropertySheetBuilder sheet(Settings());
  const std::vector<ui::PropertyPage_CL*> pages = {&app, &photos, &version};
  sheet.AddPage(app, QStringLiteral("アプリ設定"));
  sheet.AddPage(photos, QStringLiteral("写真拡張子"));
  sheet.AddPage(version, QStringLiteral("バージョン情報"));
  sheet.Initialise();
  sheet.show();
  const auto metrics = app.LayoutMetrics();
  QSize largest;
  for (const ui::PropertyPage_CL* page : pages) {
    // The area is the union of every page's SizeNeeded. Its width is widened further when the tab
    // bar needs more. For example, a 300-pixel tab bar with 9-pixel side margins needs at least
    // 282.
    largest = largest.expandedTo(page->SizeNeeded(metrics.cw, metrics.ch));
  }
  const QSize area = sheet.PageSize();
  EXPECT_EQ(area.height(), largest.height());
  EXPECT_EQ(area.width(), std::max(largest.width(), sheet.Tabs().tabBar()->sizeHint().width() -
                                                        sheet.PageMargins().left() - sheet.PageMargins().right()));
  const QTabBar& bar = *sheet.Tabs().tabBar();
  EXPECT_LE(bar.tabRect(bar.count() - 1).right(), bar.width()) << "every tab's title reads whole";
  // The three check boxes need less height than a list page, so the list pages set the area's
  // height.
  EXPECT_LT(app.SizeNeeded(metrics.cw, metrics.ch).height(), area.height()) << "three boxes need less than a list";
  const QMargins margins = sheet.PageMargins();
  EXPECT_GT(std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}), 0);

  // On each tab, the page fills the area, sits inside the tab widget at the style margins, and
  // keeps every control that carries an id within its bounds.
  for (int tab = 0; tab < static_cast<int>(pages.size()); ++tab) {
    sheet.Tabs().setCurrentIndex(tab);
    QApplication::processEvents();
    const ui::PropertyPage_CL& page = *pages[static_cast<size_t>(tab)];
    SCOPED_TRACE(sheet.Tabs().tabText(tab).toStdString());
    EXPECT_EQ(page.size(), area);
    EXPECT_EQ(page.parentWidget(), sheet.Tabs().widget(tab));
    EXPECT_EQ(page.pos(), QPoint(margins.left(), margins.top())) << "the group titles keep off the tab's frame";
    EXPECT_TRUE(sheet.Tabs().widget(tab)->rect().marginsRemoved(margins).contains(page.geometry()));
    for (const QWidget* control : page.findChildren<QWidget*>()) {
      // Only widgets carrying the control id property are checked. Inner children of composite
      // widgets, such as a list's header, have none and are skipped.
      if (control->property(ui::ControlBase_CL::kIdProperty).isValid()) {
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(control->geometry()))
            << std::hex << control->property(ui::ControlBase_CL::kIdProperty).toInt() << " reaches out of its page";
      }
    }
  }
}

TEST_F(SettingsSheetTest, CancelStoresNothingAndOkStoresEverythingWithOneReplacement) {
  const std::string before = Bytes();
  // The callback runs on the sheet once ShowSettingsSheet opens it modally, so it must be
  // registered before that call.
  WhenModal<PropertySheetBuilder>([](PropertySheetBuilder& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("アプリ設定"));
    ASSERT_EQ(sheet.Tabs().count(), 5);
    const QString titles[] = {"アプリ設定", "写真拡張子", "動画拡張子", "音声拡張子", "バージョン情報"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(sheet.Tabs().tabText(i), titles[i]);
    }
    // Apply starts disabled, and the first change enables it. Cancel then returns 0 and leaves
    // both the file and the context's table as they were.
    EXPECT_FALSE(sheet.ApplyButton().isEnabled());
    sheet.Tabs().setCurrentIndex(1);
    auto* list = FindControl<QTreeWidget>(*sheet.Tabs().widget(1), 0x1101);
    list->topLevelItem(RowOf(*list, ".jpg"))->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(sheet.ApplyButton().isEnabled()) << "a change enables 適用";
    sheet.CancelButton().click();
  });
  EXPECT_EQ(ui::ShowSettingsSheet(nullptr, desktop), 0);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Context().PhotoExtensions.Find(".jpg")->enabled, 1);

  // Counts how often Lumicrate.ini is replaced in the data folder. OK must save every page with a
  // single replacement.
  ReplacementCounter replacements(DataFolder());
  WhenModal<PropertySheetBuilder>([](PropertySheetBuilder& sheet) {
    FindControl<QCheckBox>(*sheet.Tabs().widget(0), 0x1101)->click(); // 動画を取り込む off
    EXPECT_TRUE(sheet.ApplyButton().isEnabled());
    // Row 0 of each list is unchecked: .arw for photos, .3g2 for movies and the user row .flac for
    // sounds. These appear as item0 entries with flag 0 in the three sections.
    for (const int tab : {1, 2, 3}) {
      sheet.Tabs().setCurrentIndex(tab);
      auto* list = FindControl<QTreeWidget>(*sheet.Tabs().widget(tab), 0x1101);
      list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    }
    sheet.OkButton().click();
  });
  EXPECT_EQ(ui::ShowSettingsSheet(nullptr, desktop), 1);
  EXPECT_EQ(replacements.Take("Lumicrate.ini"), 1);
  EXPECT_EQ(Settings().GetString("APP_INFO", "arrnge_movie", ""), "0");
  EXPECT_EQ(Settings().GetString("APP_INFO", "arrnge_photo", ""), "1");
  EXPECT_EQ(Context().ImportMovies, 0);
  EXPECT_EQ(Settings().GetString("COMPARE_EXT_INFO_PIC", "item0", ""), "0|.arw");
  EXPECT_EQ(Settings().GetString("COMPARE_EXT_INFO", "item0", ""), "0|.3g2");
  EXPECT_EQ(Settings().GetString("COMPARE_EXT_INFO_SND", "item0", ""), "0|.flac");
  EXPECT_EQ(Context().PhotoExtensions.Find(".arw")->enabled, 0);
  // The version tab was never opened in this sheet, so the notify key stays absent and the default
  // comes back.
  EXPECT_EQ(Settings().GetString("VERSION", "notify", "unset"), "unset") << "a page never opened stores nothing";
}

TEST_F(SettingsSheetTest, ChangesThatCannotBeStoredStayForTheSession) {
  // Content that cannot be read as a settings file.
  const std::string unreadable = "\xC0\x80 not a settings file";
  WriteBytes(DataFolder() / "Lumicrate.ini", unreadable);
  WhenModal<PropertySheetBuilder>([](PropertySheetBuilder& sheet) {
    sheet.Tabs().setCurrentIndex(1);
    auto* list = FindControl<QTreeWidget>(*sheet.Tabs().widget(1), 0x1101);
    list->topLevelItem(RowOf(*list, ".jpg"))->setCheckState(0, Qt::Unchecked);
    sheet.OkButton().click();
  });
  // OK still returns 1. The change is kept in the context for the session, but the file keeps its
  // bytes.
  EXPECT_EQ(ui::ShowSettingsSheet(nullptr, desktop), 1);
  EXPECT_EQ(Bytes(), unreadable) << "a file that cannot be read is never rewritten";
  EXPECT_EQ(Context().PhotoExtensions.Find(".jpg")->enabled, 0) << "not loaded back from the file";
}

TEST_F(SettingsSheetTest, ApplyStoresAtOnceAndWaitsForTheNextChange) {
  ui::PropAppVersion_CL version(Settings(), desktop);
  PropertySheetBuilder sheet(Settings());
  sheet.AddPage(version, QStringLiteral("バージョン情報"));
  sheet.Initialise();
  sheet.show();
  // Toggling the notify box stores 1 on Apply. Apply disables itself again until the next change,
  // and the sheet stays open.
  FindControl<QCheckBox>(version, 0x1100)->click();
  ASSERT_TRUE(sheet.ApplyButton().isEnabled());
  sheet.ApplyButton().click();
  EXPECT_EQ(Settings().GetString("VERSION", "notify", ""), "1");
  EXPECT_FALSE(sheet.ApplyButton().isEnabled());
  EXPECT_TRUE(sheet.isVisible()) << "適用 keeps the sheet open";
}

TEST_F(SettingsSheetTest, TheAddDialogAcceptsAnExtensionWithEnterOrItsButton) {
  // The expected state of the 設定 button after typing, and the extension the dialog returns. A
  // missing accepted value means the dialog must stay open. The extension gains a leading dot and
  // is lower-cased. Blank text, a lone dot and a slash are refused.
  const struct {
    const char* typed;
    bool setEnabled;
    const char* accepted; // nullptr: the dialog stays open
  } cases[] = {
      {"jpg", true, ".jpg"},  {".jpg", true, ".jpg"}, {"HEIC", true, ".heic"}, {"", false, nullptr},
      {"  ", false, nullptr}, {".", false, nullptr},  {"a/b", false, nullptr},
  };
  for (const auto& c : cases) {
    // Each case is tried once with Enter in the field and once with the button.
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(std::string(c.typed) + (enter ? " Enter" : " 設定"));
      DialogAddUserExt_CL dialog;
      dialog.Initialise();
      dialog.show();
      // A reference dynamic_cast throws if the field is not a line edit, which fails the test
      // instead of continuing.
      auto& field = dynamic_cast<QLineEdit&>(dialog.Field());
      auto& set = dynamic_cast<QPushButton&>(dialog.SetButton());
      EXPECT_FALSE(set.isEnabled()) << "設定 starts disabled";
      field.setText(QString::fromUtf8(c.typed));
      EXPECT_EQ(set.isEnabled(), c.setEnabled);
      if (enter) {
        PressKey(field, Qt::Key_Return);
      } else {
        set.click();
      }
      // Only an accepted extension closes the dialog. It closes with result 1 and returns the
      // normalised text.
      EXPECT_EQ(dialog.isVisible(), c.accepted == nullptr);
      if (c.accepted) {
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(dialog.GetExtension(), QString::fromUtf8(c.accepted));
      }
    }
  }

  // The dialog's fixed layout: title, prompt, a 32-character field with id 0x1101, and the two
  // buttons padded with ideographic spaces. The dialog is 20 pixels wider than the field. キャンセル
  // closes it with result 0.
  DialogAddUserExt_CL dialog;
  dialog.Initialise();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("拡張子の追加"));
  EXPECT_EQ(TextOf(FindControl(dialog, 0x1100)), QStringLiteral("拡張子を入力してください。"));
  EXPECT_EQ(FindControl(dialog, 0x1101), &dialog.Field());
  EXPECT_EQ(FindControl<QLineEdit>(dialog, 0x1101)->maxLength(), 32);
  EXPECT_EQ(TextOf(FindControl(dialog, 0x1000)), QStringLiteral("\u3000\u3000設定\u3000\u3000"));
  EXPECT_EQ(TextOf(FindControl(dialog, 0x1002)), QStringLiteral("\u3000キャンセル\u3000"));
  EXPECT_EQ(dialog.width(), dialog.Field().width() + 20);
  dialog.show();
  FindControl<QPushButton>(dialog, 0x1002)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
}

TEST_F(SettingsSheetTest, DeleteIsGreyedForBuiltInRowsAndWithoutASelection) {
  PropAppExtSetting_CL sounds(kLabel, Context().SoundExtensions);
  PropertySheetBuilder sheet(Settings());
  sheet.AddPage(sounds, QStringLiteral("音声拡張子"));
  sheet.Initialise();
  sheet.show();
  const int flac = RowOf(sounds.List(), ".flac");
  const int wav = RowOf(sounds.List(), ".wav");
  ASSERT_GE(flac, 0);
  EXPECT_EQ(sounds.List().topLevelItem(flac)->text(1), QStringLiteral("★ユーザー追加拡張子"));
  // Row -1 stands for no selection. Add is always enabled, but Delete is enabled only on a user
  // row such as .flac, not on a built-in one such as .wav.
  for (const auto& [row, deletable] : {std::pair{-1, false}, {wav, false}, {flac, true}}) {
    const auto menu = sounds.BuildContextMenu(row);
    ASSERT_TRUE(menu->Item(PropAppExtSetting_CL::kCommandAdd));
    EXPECT_TRUE(menu->Item(PropAppExtSetting_CL::kCommandAdd)->isEnabled());
    EXPECT_EQ(menu->Item(PropAppExtSetting_CL::kCommandDelete)->isEnabled(), deletable) << row;
  }
  EXPECT_FALSE(sheet.ApplyButton().isEnabled());

  // A right click on the user's row, and the menu's delete item chosen.
  sounds.List().setCurrentItem(sounds.List().topLevelItem(flac));
  // Queued before the signal, this runs inside the menu's own event loop once the popup is shown.
  // It picks the action whose data is the delete command and confirms it with Return.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
      if (action->data().toInt() == PropAppExtSetting_CL::kCommandDelete) {
        menu->setActiveAction(action);
      }
    }
    PressKey(*menu, Qt::Key_Return);
  });
  const QRect row = sounds.List().visualItemRect(sounds.List().topLevelItem(flac));
  // Emitting the signal opens the menu synchronously, so its outcome can be checked on the next
  // line.
  emit sounds.List().customContextMenuRequested(row.center());
  // .flac is gone, leaving 2 rows. The change enables Apply, but the context's table still holds
  // .flac until it is applied.
  EXPECT_EQ(RowOf(sounds.List(), ".flac"), -1);
  EXPECT_EQ(sounds.List().topLevelItemCount(), 2);
  EXPECT_TRUE(sheet.ApplyButton().isEnabled());
  EXPECT_TRUE(Context().SoundExtensions.Find(".flac")) << "the shared table waits for apply";
}

TEST_F(SettingsSheetTest, AnAddedExtensionBecomesACheckedUserRow) {
  PropAppExtSetting_CL photos(kLabel, Context().PhotoExtensions);
  PropertySheetBuilder sheet(Settings());
  sheet.AddPage(photos, QStringLiteral("写真拡張子"));
  sheet.Initialise();
  sheet.show();
  // Registers the dialog's script and then issues the add command that opens it. The dialog must
  // be centred over the sheet within 4 pixels in total.
  const auto add = [&](const char* typed) {
    WhenModal<DialogAddUserExt_CL>([typed, &sheet](DialogAddUserExt_CL& dialog) {
      EXPECT_LE((dialog.frameGeometry().center() - sheet.frameGeometry().center()).manhattanLength(), 4)
          << "centred over the sheet, give or take the rounding of both centres";
      dynamic_cast<QLineEdit&>(dialog.Field()).setText(QString::fromUtf8(typed));
      PressKey(dialog.Field(), Qt::Key_Return);
    });
    photos.OnCommand(PropAppExtSetting_CL::kCommandAdd);
  };
  // PNG becomes .png, which the table already holds, so nothing is added and Apply stays disabled.
  add("PNG");
  EXPECT_EQ(photos.List().topLevelItemCount(), 16) << "an extension the table holds is refused";
  EXPECT_FALSE(sheet.ApplyButton().isEnabled());

  // heic becomes .heic and is sorted in right after .gif as a checked, selected user row. The
  // context learns of it only on Apply, and the stored count becomes 17.
  add("heic");
  ASSERT_EQ(photos.List().topLevelItemCount(), 17);
  const int heic = RowOf(photos.List(), ".heic");
  ASSERT_GE(heic, 0);
  EXPECT_EQ(photos.List().topLevelItem(heic - 1)->text(0), QStringLiteral(".gif")) << "sorted into place";
  EXPECT_EQ(photos.List().topLevelItem(heic)->text(1), QStringLiteral("★ユーザー追加拡張子"));
  EXPECT_EQ(photos.List().topLevelItem(heic)->checkState(0), Qt::Checked);
  EXPECT_EQ(photos.SelectedRow(), heic);
  EXPECT_TRUE(sheet.ApplyButton().isEnabled());
  EXPECT_FALSE(Context().PhotoExtensions.Find(".heic"));

  sheet.ApplyButton().click();
  EXPECT_TRUE(Context().PhotoExtensions.Find(".heic"));
  EXPECT_EQ(Settings().GetString("COMPARE_EXT_INFO_PIC", "count", ""), "17");
}

// A cell as the list paints it: its most frequent colour (the background) and how many of its
// pixels differ from that (the text), inside the grid lines.
struct PaintedCell {
  // The most frequent colour in the cell.
  QRgb background = 0;
  // The number of pixels in the cell whose colour differs from the background.
  int ink = 0;
};

PaintedCell Painted(QTreeWidget& list, int row, int column) {
  // Grabbing the viewport draws the list as it is currently painted, selection included.
  const QImage image = list.viewport()->grab().toImage();
  // The part of the cell inside the list, for a row the list shows only in part.
  const QRect cell = list.visualRect(list.model()->index(row, column)).adjusted(2, 2, -2, -2) & image.rect();
  std::map<QRgb, int> counts;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  PaintedCell painted;
  int most = 0;
  // Only a strictly larger count replaces the leader, so on a tie the lowest colour value wins,
  // since the map is ordered by colour value.
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      painted.background = colour;
    }
  }
  // For example, a 40 by 16 cell with 600 pixels of the background colour has 640 - 600 = 40
  // pixels of ink.
  painted.ink = cell.width() * cell.height() - most;
  return painted;
}

TEST_F(SettingsSheetTest, ASelectedRowAndAFreshlyAddedOneShowTheirTextHighlighted) {
  PropAppExtSetting_CL photos(kLabel, Context().PhotoExtensions);
  PropertySheetBuilder sheet(Settings());
  sheet.AddPage(photos, QStringLiteral("写真拡張子"));
  sheet.Initialise();
  sheet.show();
  QTreeWidget& list = photos.List();
  // A selected cell must differ in background from an unselected one. It must also keep more than
  // 20 pixels of text and at least a third of the plain cell's ink, so its text is not lost in the
  // highlight.
  const auto expectShown = [&](int row, int other) {
    for (const int column : {0, 1}) {
      SCOPED_TRACE(column);
      const PaintedCell selected = Painted(list, row, column);
      const PaintedCell plain = Painted(list, other, column);
      EXPECT_NE(selected.background, plain.background) << "the selection is highlighted";
      EXPECT_GT(selected.ink, 20) << "the selected row shows its text";
      EXPECT_GT(selected.ink, plain.ink / 3);
    }
  };
  list.setCurrentItem(list.topLevelItem(2));
  expectShown(2, 3);

  WhenModal<DialogAddUserExt_CL>([](DialogAddUserExt_CL& dialog) {
    dynamic_cast<QLineEdit&>(dialog.Field()).setText(QStringLiteral("heic"));
    PressKey(dialog.Field(), Qt::Key_Return);
  });
  // A freshly added row is selected, and it must paint highlighted like row 2 did above.
  photos.OnCommand(PropAppExtSetting_CL::kCommandAdd);
  const int heic = RowOf(list, ".heic");
  ASSERT_EQ(photos.SelectedRow(), heic);
  expectShown(heic, heic + 1);
}

TEST_F(SettingsSheetTest, TheVersionSheetShowsTheVersionPageAloneAndStoresNotify) {
  WhenModal<PropertySheetBuilder>([this](PropertySheetBuilder& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("バージョン情報"));
    ASSERT_EQ(sheet.Tabs().count(), 1);
    EXPECT_EQ(sheet.Tabs().tabText(0), QStringLiteral("バージョン情報"));
    QWidget& page = *sheet.Tabs().widget(0);
    // Both the icon button and the site button open the support address. Opening it is not a
    // change, so Apply stays disabled.
    FindControl<QPushButton>(page, 0x1101)->click();
    FindControl<QPushButton>(page, 0x1105)->click();
    EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{kSupportAddress, kSupportAddress}));
    EXPECT_FALSE(sheet.ApplyButton().isEnabled()) << "opening the site is no change";
    // Toggling the notify box and pressing OK stores 1.
    FindControl<QCheckBox>(page, 0x1100)->click();
    EXPECT_TRUE(sheet.ApplyButton().isEnabled());
    sheet.OkButton().click();
  });
  ui::ShowVersionSheet(nullptr, desktop);
  EXPECT_EQ(Settings().GetString("VERSION", "notify", ""), "1");

  WhenModal<PropertySheetBuilder>([](PropertySheetBuilder& sheet) {
    // The box reopens checked from the stored value. Toggling it and then pressing Escape discards
    // the change, so the stored value stays 1.
    auto* notice = FindControl<QCheckBox>(*sheet.Tabs().widget(0), 0x1100);
    EXPECT_TRUE(notice->isChecked());
    notice->click();
    PressKey(*sheet.Tabs().widget(0), Qt::Key_Escape);
  });
  ui::ShowVersionSheet(nullptr, desktop);
  EXPECT_EQ(Settings().GetString("VERSION", "notify", ""), "1") << "Escape is Cancel";
}

} // namespace
} // namespace lumicrate::test
