// Every rule this window follows (the trailing-separator rule, the question's text, when the
// album can be generated, where the window opens) is the core's; the window only wires its
// controls to them.
#include "ui/main_window/MainWindow_CL.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "run/FolderArrival.h"
#include "run/MainWindowRules.h"
#include "run/SelectedRun.h"
#include "run/StartImportFlow.h"
#include "ui/framework/Controls.h"
#include "ui/framework/MultiScreen_CL.h"
#include "ui/main_window/ArrivalWatch.h"
#include "ui/main_window/UpdateCheckThread.h"
#include "ui/main_window/UpdateDialog_CL.h"
#include "ui/progress/MyConvertStartProgress_CL.h"
#include "ui/settings/FolderSelectDialog_CL.h"
#include "ui/settings/SettingsSheets.h"

namespace lumicrate::ui {
namespace {

// The most characters the output-folder field accepts, handed to LimitText.
constexpr int kOutputFolderLimit = 260;
// The album buttons are 12 fullwidth W wide and 32 pixels high; with cw of 16 that is 192 by 32.
constexpr int kAlbumButtonColumns = 12;
constexpr int kAlbumButtonHeight = 32;
// Every move or size change restarts the single-shot save timer, so the rectangle is written only
// once 400 ms pass with no further change.
constexpr int kWindowRectDelayMs = 400;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

} // namespace

// The update notice as the dialog over this window.
class MainWindow_CL::DialogNotice final : public UpdateNotice {
public:
  explicit DialogNotice(MainWindow_CL& window) : window_(window) {}
  // Returns the modal dialog's end code cast straight to NoticeAnswer: 1 for the site button, 2
  // for remind-later, 0 when closed, so the enumerators must carry those values.
  NoticeAnswer Show(const UpdateNoticeContent& notice) override {
    UpdateDialog_CL dialog(FromUtf8(notice.caption), FromUtf8(notice.text));
    return static_cast<NoticeAnswer>(dialog.DoModal(&window_));
  }

private:
  MainWindow_CL& window_;
};

// Only the menu bar, client widget and save timer exist after construction; every control is made
// later, in OnInitDialog.
MainWindow_CL::MainWindow_CL(const Seams& seams)
    : seams_(seams), factory_(ControlFactory_CL::kFirstId, [this](int id) { OnCommand(id); }) {
  setWindowFlags(Qt::Window);
  menuBar_ = new QMenuBar(this);
  client_ = new QWidget(this);
  saveTimer_ = new QTimer(this);
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kWindowRectDelayMs);
  connect(saveTimer_, &QTimer::timeout, this, [this] { WriteWindowRectNow(); });
}

MainWindow_CL::~MainWindow_CL() {
  // Writes a rectangle still waiting on the timer, so a move made less than 400 ms before the
  // window goes is not lost.
  WriteWindowRectNow();
}

// layoutReady_ turns true only after PlaceWindow, so the resize and move events it causes neither
// lay out nor save a rectangle; RefreshFolderExample and Layout return early until then and are
// run once here.
void MainWindow_CL::OnInitDialog() {
  DetectIPhone();
  Context().LoadImportSettings(Settings());
  SetText(FromUtf8(kProgramTitle));
  setWindowIcon(QIcon(QStringLiteral(":/lumicrate.svg")));
  CreateMenu();
  CreateControls();

  // dialogNotice_ is declared before updateCheck_, so it is destroyed after the thread object that
  // holds a reference to it.
  if (!seams_.updateNotice) {
    dialogNotice_ = std::make_unique<DialogNotice>(*this);
  }
  UpdateNotice& notice = seams_.updateNotice ? *seams_.updateNotice : *dialogNotice_;
  updateCheck_ =
      std::make_unique<UpdateCheckThread>(UpdateCheckThread::Setup{Settings(), notice, seams_.shell, seams_.clock,
                                                                   seams_.updateServer, seams_.updateTimeouts},
                                          this);
  updateCheck_->Start("ルミクレートのアップデート。", kInstalledVersion);

  PlaceWindow();
  layoutReady_ = true;
  RefreshFolderExample();
  Layout();
}

// Both callbacks read outputEdit_, which CreateControls makes later, so neither may run before the
// controls exist.
void MainWindow_CL::DetectIPhone() {
  // The arrival watch's first device look: it notes what is connected and starts nothing.
  arrival_ =
      std::make_unique<ArrivalWatch>(this, ArrivalWatch::Setup{[this] { return StartImport(); },
                                                               [this] { return std::filesystem::path(FieldFolder()); },
                                                               seams_.usbEvents, seams_.deviceQuery});
}

void MainWindow_CL::CreateMenu() {
  // Each action carries its command number as a property and sends it to OnCommand, the same path
  // as a button press.
  const auto add = [this](QMenu* menu, const QString& text, int command) {
    QAction* action = menu->addAction(text);
    action->setProperty(kCommandProperty, command);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
  };
  add(menuBar_->addMenu(QStringLiteral("ファイル(&F)")), QStringLiteral("フォルダを指定して写真を取り込む(&A)"),
      kCommandImportFolder);
  add(menuBar_->addMenu(QStringLiteral("設定(&S)")), QStringLiteral("アプリ設定(&A)"), kCommandSettings);
  QMenu* help = menuBar_->addMenu(QStringLiteral("ヘルプ(&H)"));
  add(help, QStringLiteral("サポートサイト"), kCommandSupportSite);
  help->addSeparator();
  add(help, QStringLiteral("バージョン情報(&A)..."), kCommandVersion);
}

// Controls are created at 0,0 and placed only by Layout; sizes fixed here (album buttons, hint)
// are what Layout aligns against.
void MainWindow_CL::CreateControls() {
  const Metrics metrics = LayoutMetrics();
  const auto albumButton = [&](const QString& text) {
    auto& button = factory_.GetAs<Button_CL>(factory_.CreateButton(client_, text, 0, 0));
    button.SetFont(1.2, 600);
    button.Resize(kAlbumButtonColumns * metrics.cw, kAlbumButtonHeight);
    return &button;
  };
  viewButton_ = albumButton(QStringLiteral("写真一覧の参照"));
  generateButton_ = albumButton(QStringLiteral("写真一覧の生成"));

  outputEdit_ = &factory_.GetAs<Edit_CL>(factory_.CreateEdit(client_, 32, 1, 0, 0));
  outputEdit_->LimitText(kOutputFolderLimit);
  outputEdit_->SetText(FromUtf8(StoredOutputFolder(Settings())));
  // Connected after SetText, so loading the stored folder fires nothing; each later edit rebuilds
  // the example and re-checks both album buttons.
  connect(outputEdit_, &QLineEdit::textChanged, this, [this] { RefreshFolderExample(); });

  browseButton_ = &factory_.GetAs<Button_CL>(factory_.CreateButton(client_, QStringLiteral("\u3000参照\u3000"), 0, 0));
  // Gives the browse button a fixed command so its press reaches OnCommand's switch; the album
  // buttons keep factory ids and are matched by Id().
  browseButton_->SetId(kCommandBrowseOutput);
  formatLabel_ =
      &factory_.GetAs<StaticText_CL>(factory_.CreateStatic(client_, QStringLiteral("取り込みフォルダの形式"), 0, 0));
  exampleTree_ = &factory_.GetAs<TreeView_CL>(factory_.CreateTreeView(client_, 320, 320, 0, 0));
  exampleTree_->setFrameShape(QFrame::Box);

  const QStringList hint{QStringLiteral("ＵＳＢにカメラもしくは"), QStringLiteral("iPhoneを"),
                         QStringLiteral("接続してください。")};
  connectHint_ = &factory_.GetAs<StaticText_CL>(factory_.CreateStatic(client_, hint.join(QString()), 0, 0));
  connectHint_->SetFont(2.0, 100);
  // The joined text is what shows; the phrases are where the hint may wrap.
  connectHint_->SetPhrases(hint);
  connectHint_->Resize(640, 64);
  outputGroup_ = &factory_.GetAs<GroupBox_CL>(factory_.CreateGroupBox(
      client_, QStringLiteral("出力先フォルダ（取り込んだファイルを出力するフォルダ）"), 320, 64, 0, 0));
}

void MainWindow_CL::PlaceWindow() {
  MultiScreen_CL screens;
  screens.Enumerate();
  const ScreenRect full = screens.Primary().workArea;
  // The saved rectangle is checked against every screen area, with the primary work area's size
  // passed in as well.
  const ScreenRect rect =
      ChooseWindowRect(ReadWindowRect(Settings()), screens.Areas(true), full.Width(), full.Height());
  // The minimum goes on before the move so the outer size is applied under it.
  ApplyMinimumSize();
  MoveOuter(rect.left, rect.top, rect.Width(), rect.Height(), false);
}

void MainWindow_CL::ApplyMinimumSize() {
  const Metrics metrics = LayoutMetrics();
  const QSize frame = frameGeometry().size() - size();
  // The minimum outer size is 32 cw by 21 ch, less the frame; with cw and ch of 16 and a 2 by 30
  // frame, the client minimum is 510 by 306.
  setMinimumSize(32 * metrics.cw - frame.width(), 21 * metrics.ch - frame.height());
}

void MainWindow_CL::Layout() {
  if (!layoutReady_) {
    return;
  }
  const Metrics m = LayoutMetrics();
  // With ch of 16, a is 8: group at y 8 and 160 high, field at 24, tree at 72 and 80 high, buttons
  // at 176, hint at 232.
  const int a = m.ch / 2;
  outputGroup_->Move(m.cw / 2, a);
  outputGroup_->Resize(m.width - m.cw, 10 * m.ch);
  outputEdit_->Move(m.cw, a + m.ch);
  outputEdit_->Resize(m.width - 96, browseButton_->Height());
  browseButton_->Move(outputEdit_->x() + outputEdit_->Width() + m.cw, outputEdit_->y());
  // Below the field as the rule says, but never over the tree when the button is tall for ch.
  formatLabel_->Move(m.cw, std::min(a + browseButton_->Height() * 5 / 2, a + 4 * m.ch - formatLabel_->Height()));
  exampleTree_->Move(m.cw, a + 4 * m.ch);
  exampleTree_->Resize(m.width - 96, 5 * m.ch);
  connectHint_->Move(m.cw, a + 14 * m.ch);
  // The hint keeps its 640 by 64 where the window is wide enough; a narrower window wraps it
  // between two phrases rather than cutting it off at the edge.
  const int hintWidth = std::min(640, m.width - m.cw - m.cw / 2);
  connectHint_->Resize(hintWidth, std::max(64, connectHint_->heightForWidth(hintWidth)));
  const int buttonTop = a + 10 * m.ch + m.ch / 2;
  viewButton_->Move(m.width - viewButton_->Width() - m.cw / 2, buttonTop);
  // The view button sits cw/2 from the right edge and the generate button cw/2 to its left.
  generateButton_->Move(m.width - generateButton_->Width() - m.cw - viewButton_->Width(), buttonTop);
}

void MainWindow_CL::resizeEvent(QResizeEvent* event) {
  SubClassDialogBase_CL::resizeEvent(event);
  // The menu bar takes its preferred height at the top; the client area takes the rest, never
  // below zero height.
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
  Layout();
  SaveWindowRect();
}

void MainWindow_CL::moveEvent(QMoveEvent* event) {
  SubClassDialogBase_CL::moveEvent(event);
  SaveWindowRect();
}

void MainWindow_CL::OnFrameChanged() {
  // The minimum counts the frame too, and comes first so that it cannot stretch the window.
  ApplyMinimumSize();
  SubClassDialogBase_CL::OnFrameChanged();
}

void MainWindow_CL::keyPressEvent(QKeyEvent* event) {
  // Escape does not close the main window; only its close box and the window manager do.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  SubClassDialogBase_CL::keyPressEvent(event);
}

void MainWindow_CL::SaveWindowRect() {
  // Minimised, maximised and full-screen states are skipped so the saved rectangle stays the last
  // normal one.
  if (!layoutReady_ || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  const QRect frame = frameGeometry();
  // Right and bottom are left plus width and top plus height: left 100 and width 800 give right
  // 900.
  unsavedRect_ = ScreenRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
  saveTimer_->start();
}

void MainWindow_CL::WriteWindowRectNow() {
  if (unsavedRect_) {
    // The rectangle is cleared before it is written, so a later call with no new change, such as
    // the destructor's after the timer's, writes nothing.
    WriteWindowRect(Settings(), *std::exchange(unsavedRect_, std::nullopt));
  }
}

std::string MainWindow_CL::FieldFolder() const {
  return RemoveOneTrailingSeparator(outputEdit_->GetText().toStdString());
}

HRESULT MainWindow_CL::StartImport() {
  DesktopNotifier& notifier = seams_.notifier ? *seams_.notifier : BusNotifier();
  // The core gets the field's raw text, not FieldFolder, and applies its own separator rule.
  const HRESULT result =
      StartImportFlow(Context(), outputEdit_->GetText().toStdString(), {*this, Settings(), seams_.shell, notifier});
  // Runs whatever the result, so the view and generate buttons match the folder after the run.
  RefreshFolderExample();
  return result;
}

void MainWindow_CL::Inform(const std::string& text, const std::string& caption, NoticeIcon icon) {
  // Any icon other than Exclamation shows as Information.
  seams_.boxes.Inform(this, FromUtf8(text), FromUtf8(caption),
                      icon == NoticeIcon::Exclamation ? BoxIcon::Exclamation : BoxIcon::Information);
}

bool MainWindow_CL::AskYesNo(const std::string& text, const std::string& caption) {
  return seams_.boxes.AskYesNo(this, FromUtf8(text), FromUtf8(caption));
}

HRESULT MainWindow_CL::RunWithProgress(SelectedRunReport& report) {
  // The worker starts as the window is built; DoModal returns when it closes the window, and
  // Report and Result then wait for the worker.
  MyConvertStartProgress_CL progress(seams_.boxes, seams_.deviceQuery ? seams_.deviceQuery() : DeviceQuery{});
  progress.SetStartOnInit();
  progress.DoModal(this);
  report = progress.Report();
  return progress.Result();
}

bool MainWindow_CL::InFront() {
  // Without the seam, the program counts as in front when Qt reports the application active.
  return seams_.programInFront ? seams_.programInFront() : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void MainWindow_CL::BeforeReady() {
  // Null before OnInitDialog has made the arrival watch; nothing to catch up then.
  if (arrival_) {
    arrival_->CatchUp();
  }
}

void MainWindow_CL::RefreshFolderExample() {
  if (!layoutReady_) {
    return;
  }
  // The tree is rebuilt from scratch each time: the field's folder, then a sample year, month and
  // three days, all expanded.
  exampleTree_->DeleteAllTreeItems();
  QTreeWidgetItem* root = exampleTree_->InsertTreeItem(nullptr, FromUtf8(FieldFolder()));
  QTreeWidgetItem* year = exampleTree_->InsertTreeItem(root, QStringLiteral("2015年"));
  QTreeWidgetItem* month = exampleTree_->InsertTreeItem(year, QStringLiteral("01月"));
  for (const QString& day : {QStringLiteral("01日"), QStringLiteral("02日"), QStringLiteral("03日")}) {
    exampleTree_->InsertTreeItem(month, day);
  }
  year->setExpanded(true);
  month->setExpanded(true);
  root->setExpanded(true);

  std::error_code ec;
  const std::filesystem::path index = AlbumIndexPath(FieldFolder());
  // The error-code overload of exists returns false rather than throwing, so an unreadable path
  // just disables the view button.
  viewButton_->Enable(!index.empty() && std::filesystem::exists(index, ec));
  UpdateGenerateButton();
}

void MainWindow_CL::UpdateGenerateButton() {
  generateButton_->Enable(CanGenerateAlbum(FieldFolder()));
}

void MainWindow_CL::OnCommand(int id) {
  // The album buttons are checked first because their ids come from the factory, not the command
  // constants; generate switches the context to an album run before starting.
  if (id == generateButton_->Id()) {
    Context().Mode = ImportMode::Album;
    StartImport();
    return;
  }
  if (id == viewButton_->Id()) {
    seams_.shell.OpenWithShell(AlbumIndexPath(FieldFolder()).string());
    return;
  }
  switch (id) {
  case kCommandSupportSite:
    seams_.shell.OpenWithShell(kSupportAddress);
    break;
  case kCommandSettings:
    ShowSettingsSheet(this, seams_.shell);
    break;
  case kCommandVersion:
    ShowVersionSheet(this, seams_.shell);
    break;
  case kCommandImportFolder:
    ChooseSourceFolder();
    break;
  case kCommandBrowseOutput:
    ChooseOutputFolder();
    break;
  // Any other id is ignored.
  default:
    break;
  }
}

void MainWindow_CL::OfferFolder(const std::filesystem::path& folder) {
  // Imports only when the core accepts the folder as an arrival.
  if (PrepareFolderArrival(Context(), folder)) {
    StartImport();
  }
}

void MainWindow_CL::ChooseSourceFolder() {
  FolderSelectDialog_CL chooser(seams_.folders);
  QString folder;
  // A cancelled browse leaves the context unchanged and starts nothing.
  if (!chooser.Browse(this, QStringLiteral("取り込みたい写真のあるフォルダを選択してください。"), folder)) {
    return;
  }
  Context().SelectFolder(folder.toStdString());
  StartImport();
}

void MainWindow_CL::ChooseOutputFolder() {
  FolderSelectDialog_CL chooser(seams_.folders);
  // The chooser opens at the stored folder, not the field's current text.
  chooser.SetInitialFolder(FromUtf8(StoredOutputFolder(Settings())));
  QString folder;
  if (chooser.Browse(this, QStringLiteral("整理を行った写真の出力先フォルダを選択してください。"), folder)) {
    // Setting the text fires textChanged, which rebuilds the example.
    outputEdit_->SetText(folder);
  }
}

bool MainWindow_CL::UpdateCheckDone() const {
  // Also true when no check was ever started, as before OnInitDialog.
  return !updateCheck_ || updateCheck_->Done();
}

} // namespace lumicrate::ui
