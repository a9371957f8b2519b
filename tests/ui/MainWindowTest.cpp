// The main window: its controls, menu and layout rule, the output field's rules, the start of
// an import (question, logs, completion) and where it opens again.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "app/WindowRect.h"
#include "ui/MainWindowFixture.h"

namespace lumicrate::test {
namespace {

using ui::ControlBase_CL;

// Every control that is not scaled up is expected to carry the application font.
QFont DefaultFont() {
  return QApplication::font();
}

TEST_F(MainWindowTest, EveryControlHasItsIdTextAndFont) {
  Settings().WriteString("APP_INFO", "OutputFolder", "/home/a/写真");
  ui::MainWindow_CL& window = Open();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ルミクレート"));
  const int cw = window.LayoutMetrics().cw;

  // Each row gives a control's id, kind, text, and the scale and weight its font is built with.
  // Rows at scale 1.0 expect the application font unchanged. The browse text is padded with
  // ideographic spaces, and the hint is doubled at weight 100.
  const struct {
    int id;
    int kind;
    QString text;
    double scale;
    int weight;
  } table[] = {
      {kViewId, ControlBase_CL::kButton, "写真一覧の参照", 1.2, 600},
      {kGenerateId, ControlBase_CL::kButton, "写真一覧の生成", 1.2, 600},
      {kEditId, ControlBase_CL::kEdit, "/home/a/写真", 1.0, 400},
      {kBrowseId, ControlBase_CL::kButton, "\u3000参照\u3000", 1.0, 400},
      {kLabelId, ControlBase_CL::kStatic, "取り込みフォルダの形式", 1.0, 400},
      {kTreeId, ControlBase_CL::kTreeView, "", 1.0, 400},
      {kHintId, ControlBase_CL::kStatic, "ＵＳＢにカメラもしくはiPhoneを接続してください。", 2.0, 100},
      {kGroupId, ControlBase_CL::kGroupBox, "出力先フォルダ（取り込んだファイルを出力するフォルダ）", 1.0, 400},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.id);
    auto* widget = FindControl(window, row.id);
    ASSERT_NE(widget, nullptr);
    auto* control = dynamic_cast<ControlBase_CL*>(widget);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind(), row.kind);
    EXPECT_EQ(control->GetText(), row.text);
    // Only point size and weight are compared, so a family chosen by the platform does not affect
    // the result.
    const QFont expected =
        row.scale == 1.0 ? DefaultFont() : ControlBase_CL::ScaledFont(DefaultFont(), row.scale, row.weight);
    EXPECT_EQ(widget->font().pointSize(), expected.pointSize());
    EXPECT_EQ(widget->font().weight(), expected.weight());
  }
  EXPECT_EQ(FindControl(window, 0x1103), nullptr) << "the browse button's first id is replaced";
  // Both album buttons are 12 character units wide and a fixed 32 pixels high, whatever the font.
  EXPECT_EQ(Control<ui::Button_CL>(kViewId).size(), QSize(12 * cw, 32));
  EXPECT_EQ(Control<ui::Button_CL>(kGenerateId).size(), QSize(12 * cw, 32));
  // 640 by 64, narrowed and wrapped onto more lines where the window is narrower.
  const auto& hint = Control<ui::StaticText_CL>(kHintId);
  // The hint is at most 640 wide, otherwise the client width less one and a half units. For
  // example, a width of 600 with cw 16 gives min(640, 600 - 16 - 8) = 576.
  const int hintWidth = std::min(640, window.LayoutMetrics().width - cw - cw / 2);
  EXPECT_EQ(hint.width(), hintWidth);
  // The height is at least 64 and grows to what heightForWidth reports for the wrapped text at
  // that width.
  EXPECT_EQ(hint.height(), std::max(64, hint.heightForWidth(hintWidth)));
  // The output field accepts at most 260 characters.
  EXPECT_EQ(Control<ui::Edit_CL>(kEditId).maxLength(), 260);
}

TEST_F(MainWindowTest, TheMenuCarriesItsCommands) {
  ui::MainWindow_CL& window = Open();
  auto* bar = window.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<QString, QString>> items;
  // Each menu's items become pairs of menu title and item text plus command number, with
  // separators written as "-". One comparison then checks order, texts and numbers together.
  for (QAction* menu : bar->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      // The command number is read from the property the window sets on each action and compared
      // as text.
      const QVariant command = item->property(ui::MainWindow_CL::kCommandProperty);
      items.emplace_back(menu->text(),
                         item->isSeparator() ? QStringLiteral("-") : item->text() + " " + command.toString());
    }
  }
  const std::vector<std::pair<QString, QString>> expected{
      {"ファイル(&F)", "フォルダを指定して写真を取り込む(&A) 195"},
      {"設定(&S)", "アプリ設定(&A) 194"},
      {"ヘルプ(&H)", "サポートサイト 180"},
      {"ヘルプ(&H)", "-"},
      {"ヘルプ(&H)", "バージョン情報(&A)... 181"},
  };
  EXPECT_EQ(items, expected);

  // The support-site command hands exactly one address to the desktop's opener.
  window.OnCommand(ui::MainWindow_CL::kCommandSupportSite);
  EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{"http://lumicrate.example/Lumicrate/"}));
}

TEST_F(MainWindowTest, ControlsFollowTheLayoutRuleAtAnySize) {
  ui::MainWindow_CL& window = Open();
  const auto metrics = window.LayoutMetrics();
  const int cw = metrics.cw;
  const int ch = metrics.ch;
  ASSERT_GT(cw, 0);
  for (const QSize size : {QSize(640, 480), QSize(900, 700)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    // processEvents lets the resize be delivered and the layout run again before any geometry is
    // read.
    QApplication::processEvents();
    const auto m = window.LayoutMetrics();
    // a is half a character height: the group box's top, from which every other vertical position
    // is counted.
    const int a = ch / 2;
    const QRect browse = Control<QWidget>(kBrowseId).geometry();
    const QRect edit = Control<QWidget>(kEditId).geometry();
    // The group box sits half a unit in from the left, is one unit narrower than the client, and
    // is ten units high.
    EXPECT_EQ(Control<QWidget>(kGroupId).geometry(), QRect(cw / 2, a, m.width - cw, 10 * ch));
    // The edit and the tree both take the client width less 96. The browse button sits one unit
    // right of the edit at the same top, and its height sets the edit's height.
    EXPECT_EQ(edit, QRect(cw, a + ch, m.width - 96, browse.height()));
    EXPECT_EQ(browse.topLeft(), QPoint(edit.x() + edit.width() + cw, edit.y()));
    const QRect label = Control<QWidget>(kLabelId).geometry();
    // The label goes two and a half browse heights below a, unless that would reach the tree at a
    // + 4 units. With a 8, browse 24, ch 16 and label 16: min(8 + 60, 8 + 64 - 16) = 56.
    EXPECT_EQ(label.topLeft(), QPoint(cw, std::min(a + browse.height() * 5 / 2, a + 4 * ch - label.height())));
    EXPECT_LE(label.bottom(), a + 4 * ch - 1) << "the label stays above the tree";
    // The tree starts four units below a and is five units high.
    EXPECT_EQ(Control<QWidget>(kTreeId).geometry(), QRect(cw, a + 4 * ch, m.width - 96, 5 * ch));
    // The hint starts fourteen units below a, under the group box.
    EXPECT_EQ(Control<QWidget>(kHintId).pos(), QPoint(cw, a + 14 * ch));
    EXPECT_EQ(Control<QWidget>(kHintId).width(), std::min(640, m.width - cw - cw / 2));
    const QRect view = Control<QWidget>(kViewId).geometry();
    // The view button ends half a unit from the right edge. The generate button ends half a unit
    // left of it, and both sit 10.5 units below a.
    EXPECT_EQ(view.topLeft(), QPoint(m.width - view.width() - cw / 2, a + 10 * ch + ch / 2));
    EXPECT_EQ(Control<QWidget>(kGenerateId).pos(),
              QPoint(m.width - Control<QWidget>(kGenerateId).width() - cw - view.width(), a + 10 * ch + ch / 2));
  }
  // minimumSize is for the client area. Adding the frame margin gives the outer minimum of 32 by
  // 21 units, and a resize to 100 by 100 is held at exactly that.
  EXPECT_EQ(window.minimumSize() + (window.frameGeometry().size() - window.size()), QSize(32 * cw, 21 * ch));
  window.resize(100, 100);
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry().size(), QSize(32 * cw, 21 * ch));
}

TEST_F(MainWindowTest, TheExampleTreeShowsTheDatedFoldersUnderTheField) {
  Open();
  SetOutputField("/home/a/写真/");
  QTreeWidgetItem* root = TreeRoot();
  ASSERT_NE(root, nullptr);
  // The trailing separator is dropped from the root's text.
  EXPECT_EQ(root->text(0), QStringLiteral("/home/a/写真"));
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* year = root->child(0);
  EXPECT_EQ(year->text(0), QStringLiteral("2015年"));
  QTreeWidgetItem* month = year->child(0);
  EXPECT_EQ(month->text(0), QStringLiteral("01月"));
  // The example holds one year, one month and three days, with 03日 last. Every level is expanded.
  ASSERT_EQ(month->childCount(), 3);
  EXPECT_EQ(month->child(2)->text(0), QStringLiteral("03日"));
  EXPECT_TRUE(root->isExpanded() && year->isExpanded() && month->isExpanded());

  // An empty field leaves a root whose text is empty.
  SetOutputField("");
  EXPECT_EQ(TreeRoot()->text(0), QString());
}

TEST_F(MainWindowTest, TheAlbumButtonsFollowWhatTheOutputFolderHolds) {
  Open();
  const auto out = scratch / "out";
  // A folder with no year folder in it enables neither button, even though another folder is
  // present.
  std::filesystem::create_directories(out / "photoALBUM");
  SetOutputField(out.string());
  EXPECT_FALSE(Control<QWidget>(kGenerateId).isEnabled());
  EXPECT_FALSE(Control<QWidget>(kViewId).isEnabled());

  std::filesystem::create_directory(out / "2015年");
  // Once a year folder exists, generation is enabled, with or without a trailing separator.
  // Viewing still needs the album's start page.
  SetOutputField(out.string() + "/");
  EXPECT_TRUE(Control<QWidget>(kGenerateId).isEnabled());
  EXPECT_FALSE(Control<QWidget>(kViewId).isEnabled());

  std::filesystem::create_directory(out / "PhotoAlbum");
  WriteBytes(out / "PhotoAlbum" / "index.html", "<html></html>");
  SetOutputField(out.string());
  EXPECT_TRUE(Control<QWidget>(kViewId).isEnabled());

  // A folder that does not exist disables both buttons again.
  SetOutputField((scratch / "missing").string());
  EXPECT_FALSE(Control<QWidget>(kGenerateId).isEnabled());
  EXPECT_FALSE(Control<QWidget>(kViewId).isEnabled());
}

TEST_F(MainWindowTest, AnEmptyOutputFieldStartsNothing) {
  ui::MainWindow_CL& window = Open();
  SetOutputField("");
  // The generate command with an empty field shows only the exclamation box and logs it. No import
  // start is logged, and ReadyForImport stays 1.
  window.OnCommand(kGenerateId);
  const auto boxes = desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("出力先フォルダを指定してください。"));
  EXPECT_EQ(boxes[0].caption, QStringLiteral("お知らせ"));
  EXPECT_EQ(boxes[0].icon, ui::BoxIcon::Exclamation);
  const std::string log = ReadUtf16File(DataFolder() / "log.txt");
  EXPECT_NE(log.find("出力先フォルダを指定してください。"), std::string::npos);
  EXPECT_EQ(log.find("写真取り込み(開始)"), std::string::npos);
  EXPECT_EQ(Context().ReadyForImport, 1);
}

TEST_F(MainWindowTest, ADeclinedImportStoresTheFolderWithoutItsTrailingSeparatorAndRunsNothing) {
  const struct {
    const char* field;
    const char* stored;
  } cases[] = {{"/tmp/out/", "/tmp/out"}, {"/tmp/out//", "/tmp/out/"}, {"/tmp/out", "/tmp/out"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ui::MainWindow_CL& window = Open();
    // The stored format 3 reads back as 13 even though the import is declined.
    Settings().WriteInt("APP_INFO", "OutputFormatType", 3);
    SetOutputField(c.field);
    desktop.folders = {QStringLiteral("/media/card")};
    // The false answer declines the question, so nothing after it runs.
    desktop.answers = {false};
    window.OnCommand(ui::MainWindow_CL::kCommandImportFolder);
    EXPECT_EQ(desktop.chooserTitles.back(), QStringLiteral("取り込みたい写真のあるフォルダを選択してください。"));
    EXPECT_EQ(desktop.chooserInitialFolders.back(), QString::fromStdString(Home().string()))
        << "no Pictures folder: the home folder, never the working folder";
    EXPECT_EQ(Settings().GetString("APP_INFO", "OutputFolder", ""), c.stored);
    EXPECT_EQ(Settings().GetInt("APP_INFO", "OutputFormatType", 0), 13);
    EXPECT_EQ(Context().OutputFolder, c.stored);
    EXPECT_EQ(Context().ReadyForImport, 1);
  }
  const auto boxes = desktop.Boxes();
  ASSERT_FALSE(boxes.empty());
  // The last box is the question. Its text names the chosen folder in quotes, followed by CR LF.
  EXPECT_EQ(boxes.back().kind, "ask");
  EXPECT_EQ(boxes.back().caption, QStringLiteral("写真＆動画の取り込みの開始"));
  EXPECT_TRUE(boxes.back().text.startsWith(QStringLiteral("フォルダ\"/media/card\"が選択されました。\r\n")));
  EXPECT_EQ(Context().DeviceName, "フォルダ指定");
  EXPECT_EQ(ReadUtf16File(DataFolder() / "log.txt").find("写真取り込み(開始)"), std::string::npos);
}

TEST_F(MainWindowTest, TheBrowseButtonOpensAtTheStoredFolderAndFillsTheField) {
  const std::string stored = (scratch / "stored").string();
  std::filesystem::create_directories(stored);
  Settings().WriteString("APP_INFO", "OutputFolder", stored);
  Open();
  SetOutputField("/typed/elsewhere");
  // The second chooser result is an empty string, which counts as a cancel, so the field keeps
  // what the first pick put there.
  desktop.folders = {QStringLiteral("/picked/out"), QString()};
  Control<ui::Button_CL>(kBrowseId).click();
  EXPECT_EQ(desktop.chooserTitles.back(), QStringLiteral("整理を行った写真の出力先フォルダを選択してください。"));
  // The chooser opens at the stored folder, not the typed one. Picking fills the field and the
  // tree but writes no setting.
  EXPECT_EQ(desktop.chooserInitialFolders.back(), QString::fromStdString(stored));
  EXPECT_EQ(Control<ui::Edit_CL>(kEditId).text(), QStringLiteral("/picked/out"));
  EXPECT_EQ(TreeRoot()->text(0), QStringLiteral("/picked/out"));
  EXPECT_EQ(Settings().GetString("APP_INFO", "OutputFolder", ""), stored) << "nothing is written";

  Control<ui::Button_CL>(kBrowseId).click();
  EXPECT_EQ(Control<ui::Edit_CL>(kEditId).text(), QStringLiteral("/picked/out")) << "a cancelled chooser";
}

TEST_F(MainWindowTest, AMaximisedWindowReopensAtItsLastNormalRectangle) {
  ui::MainWindow_CL& window = Open();
  // frame is the outer size minus the client size, so the normal frame rectangle becomes 120, 90,
  // 600 by 540.
  const QSize frame = window.frameGeometry().size() - window.size();
  window.move(120, 90);
  window.resize(QSize(600, 540) - frame);
  QApplication::processEvents();
  window.showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(window.isMaximized());
  Close();
  // The stored rectangle is the normal frame as left, top, right, bottom (120 + 600 = 720, 90 +
  // 540 = 630), not the maximised one.
  EXPECT_EQ(ReadWindowRect(Settings()), (ScreenRect{120, 90, 720, 630}));

  ui::MainWindow_CL& again = Open();
  // Reopening restores that frame unmaximised.
  EXPECT_EQ(again.frameGeometry(), QRect(120, 90, 600, 540));
}

// A Japanese desktop's default font: Noto Sans CJK at Qt's default size.
class JapaneseDesktopFont {
public:
  // The current application font is kept, and a CJK family is set at the same point size so that
  // only the family changes.
  JapaneseDesktopFont() : previous_(QApplication::font()) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(previous_.pointSize());
    QApplication::setFont(font);
  }
  // Restoring in the destructor means later tests see the earlier font again.
  ~JapaneseDesktopFont() { QApplication::setFont(previous_); }
  // Copying is deleted so that the restore happens only once.
  JapaneseDesktopFont(const JapaneseDesktopFont&) = delete;
  JapaneseDesktopFont& operator=(const JapaneseDesktopFont&) = delete;

private:
  QFont previous_;
};

// Where the text starts each line when the label's text is laid out at the label's width, as a
// count of the letters that the text shows.
std::vector<int> LineStarts(const ui::StaticText_CL& label) {
  // The label's own text and font are laid out with word wrapping, as the label wraps.
  QTextLayout layout(label.text(), label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  std::vector<int> starts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Each line is given the label's full width.
    line.setLineWidth(label.width());
    // U+2060 word joiners are not counted, so each start is a position among the letters that
    // show.
    starts.push_back(static_cast<int>(label.text().left(line.textStart()).remove(QChar(0x2060)).size()));
  }
  layout.endLayout();
  return starts;
}

TEST_F(MainWindowTest, TheFirstStartIsTheDefaultRectangleWithTheMinimumInsideAndTheHintWhole) {
  const JapaneseDesktopFont font;
  ui::MainWindow_CL& window = Open();
  const auto metrics = window.LayoutMetrics();
  // The units equal one fullwidth W in the changed application font.
  const QSize w = ControlBase_CL::TextSize(QApplication::font(), QStringLiteral("\uFF37"));
  EXPECT_EQ(QSize(metrics.cw, metrics.ch), w);
  RecordProperty("cw", metrics.cw);
  RecordProperty("ch", metrics.ch);
  // The measured units are printed, and recorded with RecordProperty, so runs with different fonts
  // can be compared.
  std::printf("cw = %d, ch = %d in %s %dpt\n", metrics.cw, metrics.ch,
              QFontInfo(QApplication::font()).family().toUtf8().constData(), QApplication::font().pointSize());

  const QRect area = QApplication::primaryScreen()->availableGeometry();
  // With no stored rectangle, the window opens at 512 by 378, centred in the primary screen's
  // available area. A 1920 by 1040 area gives a top left of (704, 331).
  EXPECT_EQ(window.frameGeometry(), QRect((area.width() - 512) / 2, (area.height() - 378) / 2, 512, 378));
  const QSize minimum = window.minimumSize() + (window.frameGeometry().size() - window.size());
  EXPECT_EQ(minimum, QSize(32 * metrics.cw, 21 * metrics.ch));
  EXPECT_LE(minimum.width(), 512);
  EXPECT_LE(minimum.height(), 378);

  // The hint wraps between its phrases only, and all of it shows inside the window.
  const auto& hint = Control<ui::StaticText_CL>(kHintId);
  // "ＵＳＢにカメラもしくは" "iPhoneを" "接続してください。"
  const std::vector<int> allowed{0, 11, 18};
  // The checks run at the default size, at the outer minimum and at a wider size.
  for (const QSize size : {QSize(512, 378), minimum, QSize(900, 500)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    QApplication::processEvents();
    const std::vector<int> starts = LineStarts(hint);
    ASSERT_FALSE(starts.empty());
    // Each line must start at 0, 11 or 18 letters, the phrase boundaries. Any other start means a
    // phrase was split.
    for (const int start : starts) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), start), allowed.end()) << start;
    }
    // The text fits on one line exactly when the label is at least as wide as the whole text.
    EXPECT_EQ(starts.size() == 1, hint.width() >= QFontMetrics(hint.font()).horizontalAdvance(hint.text()));
    // The label's height covers every line, and its bottom stays inside the client area.
    EXPECT_GE(hint.height(), static_cast<int>(starts.size()) * QFontMetrics(hint.font()).height());
    EXPECT_LE(hint.geometry().bottom(), window.LayoutMetrics().height);
  }
}

TEST_F(MainWindowTest, ARectangleOffEveryScreenGivesWayToTheCentredDefault) {
  // The stored rectangle lies far off any screen: left 5000, top 5000, right 5600, bottom 5420.
  WriteWindowRect(Settings(), {5000, 5000, 5600, 5420});
  ui::MainWindow_CL& window = Open();
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  // Never smaller than the window's minimum, which with tall fonts is more than 378.
  const int height = std::max(378, 21 * window.LayoutMetrics().ch);
  // The position is centred using 378 even when the height grows past it.
  EXPECT_EQ(window.frameGeometry(), QRect((area.width() - 512) / 2, (area.height() - 378) / 2, 512, height));
}

} // namespace
} // namespace lumicrate::test

namespace lumicrate::test {
namespace {

TEST_F(MainWindowTest, EscapeLeavesTheWindowOpenAndClosingEndsItWithZero) {
  // The window is built directly, with the desktop object passed in three roles and the system
  // clock.
  ui::MainWindow_CL window({desktop, desktop, desktop, SystemClock()});
  // A zero-delay single shot runs once DoModal's loop is running. Escape must leave the window
  // visible, and close() then ends DoModal with 0.
  QTimer::singleShot(0, &window, [&] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    window.close();
  });
  EXPECT_EQ(window.DoModal(nullptr), 0);
}

} // namespace
} // namespace lumicrate::test
