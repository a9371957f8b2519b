// Each kind of window the program shows, as its flags ask the window manager and as openbox then
// treats it: the main window a normal window; the progress window a caption alone; every
// dialog transient for its owner, with a close box and never a minimise or maximise box.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <semaphore>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "ui/MainWindowFixture.h"
#include "ui/WhenModal.h"
#include "ui/XSession.h"
#include "ui/framework/QtDesktop.h"
#include "ui/main_window/UpdateDialog_CL.h"
#include "ui/progress/EasyProgress_CL.h"
#include "ui/settings/DialogAddUserExt_CL.h"
#include "ui/settings/PropAppVersion_CL.h"
#include "ui/settings/PropertySheetBuilder.h"

namespace lumicrate::test {
namespace {

constexpr Qt::WindowFlags kBoxes = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// A progress window whose run waits until the window goes.
class WaitingProgress : public ui::EasyProgress_CL {
public:
  WaitingProgress() : EasyProgress_CL(QStringLiteral("写真の取り込み中"), false) {}
  ~WaitingProgress() override {
    release_.release();
    Join();
  }

protected:
  int Run(int, int) override {
    release_.acquire();
    return 0;
  }
  void Finished(int) override { CloseFromWorker(); }

private:
  std::binary_semaphore release_{0};
};

// The dialogs of the program over one owner, each built and shown as the program shows it.
struct EveryDialog {
  explicit EveryDialog(QWidget& owner) : version(Settings(), desktop), sheet(Settings()) {
    update.setParent(&owner, update.windowFlags());
    update.Initialise();
    add.setParent(&owner, add.windowFlags());
    add.Initialise();
    sheet.AddPage(version, QStringLiteral("バージョン情報"));
    sheet.SetText(QStringLiteral("バージョン情報"));
    sheet.setParent(&owner, sheet.windowFlags());
    sheet.Initialise();
    progress.setParent(&owner, progress.windowFlags());
    progress.Initialise();
  }
  ScriptedDesktop desktop;
  ui::UpdateDialog_CL update{QStringLiteral("ルミクレートのアップデート。"), QStringLiteral("新しい版があります。")};
  ui::DialogAddUserExt_CL add;
  ui::PropAppVersion_CL version;
  ui::PropertySheetBuilder sheet;
  WaitingProgress progress;
};

class WindowKindsTest : public MainWindowTest {};

TEST_F(WindowKindsTest, TheFlagsAskForACaptionAloneOrACloseBoxAndNeverMinimiseOrMaximise) {
  ui::MainWindow_CL& window = Open();
  EXPECT_EQ(window.windowType(), Qt::Window);
  EveryDialog dialogs(window);
  const struct {
    const char* name;
    QWidget& widget;
    bool closeBox;
  } kinds[] = {
      {"progress", dialogs.progress, false},
      {"update notice", dialogs.update, true},
      {"add dialog", dialogs.add, true},
      {"settings sheet", dialogs.sheet, true},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const Qt::WindowFlags flags = kind.widget.windowFlags();
    EXPECT_EQ(kind.widget.windowType(), Qt::Dialog);
    EXPECT_EQ(kind.widget.parentWidget(), &window) << "transient for its owner";
    EXPECT_FALSE(flags & kBoxes);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the boxes asked for";
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowCloseButtonHint), kind.closeBox);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowSystemMenuHint), kind.closeBox);
    kind.widget.show();
    QApplication::processEvents();
    EXPECT_EQ(kind.widget.minimumSize(), kind.widget.maximumSize()) << "a fixed size, nothing to maximise";
    kind.widget.hide();
  }
  // The message boxes are Qt's own, with their owner.
  WhenModal<QMessageBox>([&](QMessageBox& box) {
    EXPECT_EQ(box.parentWidget(), &window);
    EXPECT_FALSE(box.windowFlags() & kBoxes);
    box.accept();
  });
  ui::QtDesktop().Inform(&window, QStringLiteral("写真の取り込みが完了しました。"), QStringLiteral("お知らせ"),
                         ui::BoxIcon::Information);
}

// Run by the test below in a process of its own on its X display: shows every dialog over an
// owner, the progress window modally last, until the test ends the process.
TEST_F(WindowKindsTest, DISABLED_ShowsEveryKindOnTheDisplay) {
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("ルミクレート"));
  owner.resize(600, 400);
  owner.show();
  EveryDialog dialogs(owner);
  dialogs.update.show();
  dialogs.add.show();
  dialogs.sheet.show();
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("お知らせ"), QStringLiteral("テスト"),
                              QMessageBox::Ok, &owner);
  box->show();
  dialogs.progress.DoModal(&owner);
}

std::vector<unsigned> MotifHints(const std::string& text) {
  std::vector<unsigned> values;
  std::istringstream in(text);
  for (std::string value; std::getline(in, value, ',');) {
    values.push_back(static_cast<unsigned>(std::stoul(value, nullptr, 16)));
  }
  return values;
}

// Every kind shown as above by this test program again, on a display of its own under a real
// window manager.
class WindowKindsOnDisplayTest : public WindowKindsTest {
protected:
  explicit WindowKindsOnDisplayTest(XSession::WindowManager manager) : manager_(manager) {}
  void SetUp() override {
    WindowKindsTest::SetUp();
    std::string why;
    x_ = XSession::Start(why, manager_);
    if (!x_) {
      GTEST_SKIP() << "needs an X server and a window manager: " << why;
    }
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    child_ = x_->Launch(self, {"--gtest_also_run_disabled_tests",
                               "--gtest_filter=WindowKindsTest.DISABLED_ShowsEveryKindOnTheDisplay"});
    ASSERT_NE(x_->WaitForWindow(child_, "ルミクレート"), 0u);
    progress_ = x_->WaitForWindow(child_, "写真の取り込み中");
    ASSERT_NE(progress_, 0u);
    x_->WaitUntilSettled(progress_);
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGTERM);
      WaitChildFor(child_, 5000);
    }
    x_.reset();
    WindowKindsTest::TearDown();
  }

  const XSession::WindowManager manager_;
  std::unique_ptr<XSession> x_;
  pid_t child_ = 0;
  unsigned long progress_ = 0;
};

class WindowKindsOnOpenboxTest : public WindowKindsOnDisplayTest {
protected:
  WindowKindsOnOpenboxTest() : WindowKindsOnDisplayTest(XSession::WindowManager::Openbox) {}
};

class WindowKindsOnXfwmTest : public WindowKindsOnDisplayTest {
protected:
  WindowKindsOnXfwmTest() : WindowKindsOnDisplayTest(XSession::WindowManager::Xfwm) {}
};

// A window manager that follows what each window asks (Xfce's, as GNOME's and KDE's do) offers
// no dialog, and above all not the progress window, for minimising or maximising, while the
// owner keeps both.
TEST_F(WindowKindsOnXfwmTest, NoDialogCanBeMinimisedOrMaximised) {
  for (const char* title :
       {"写真の取り込み中", "ルミクレートのアップデート。", "拡張子の追加", "バージョン情報", "お知らせ"}) {
    SCOPED_TRACE(title);
    const unsigned long window = x_->WaitForWindow(child_, title);
    ASSERT_NE(window, 0u);
    EXPECT_NE(x_->Property(window, "WM_TRANSIENT_FOR").find("window id"), std::string::npos);
    const std::string allowed = x_->Property(window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_NE(allowed.find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << allowed;
  }
  const std::string owner = x_->Property(x_->WaitForWindow(child_, "ルミクレート"), "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(owner.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << owner;
  EXPECT_NE(owner.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << owner;
}

TEST_F(WindowKindsOnOpenboxTest, NoDialogCanBeMaximisedAndEachIsTransientForItsOwner) {
  // What the window asks for: _MOTIF_WM_HINTS functions, which Mutter and KWin follow
  // (resize 0x2, move 0x4, minimise 0x8, maximise 0x10, close 0x20).
  const struct {
    const char* title;
    bool closeBox;
  } kinds[] = {{"写真の取り込み中", false},
               {"ルミクレートのアップデート。", true},
               {"拡張子の追加", true},
               {"バージョン情報", true},
               {"お知らせ", true}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.title);
    const unsigned long window = x_->WaitForWindow(child_, kind.title);
    ASSERT_NE(window, 0u);
    EXPECT_NE(x_->Property(window, "WM_TRANSIENT_FOR").find("window id"), std::string::npos);
    const std::string allowed = x_->Property(window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_NE(allowed.find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << allowed;
    const std::vector<unsigned> motif = MotifHints(x_->Property(window, "_MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 2u);
    EXPECT_TRUE(motif[0] & 0x1) << "the functions are given";
    EXPECT_FALSE(motif[1] & (0x8 | 0x10)) << "neither minimise nor maximise";
    EXPECT_EQ(static_cast<bool>(motif[1] & 0x20), kind.closeBox);
  }
}

// openbox 3.6 offers minimising every window but a toolbar or a menu, whatever its size, owner,
// modality or _MOTIF_WM_HINTS say (it even draws a maximise button it will not act on), and
// iconifies a dialog together with its owner and the owner's other dialogs. Minimised, the
// progress window brings them all back at once, so no box that follows it ever shows alone.
TEST_F(WindowKindsOnOpenboxTest, AMinimisedProgressWindowComesBackWithItsOwner) {
  const unsigned long owner = x_->WaitForWindow(child_, "ルミクレート");
  const unsigned long update = x_->WaitForWindow(child_, "ルミクレートのアップデート。");
  ASSERT_NE(owner * update, 0u);
  EXPECT_NE(x_->Property(progress_, "_NET_WM_ALLOWED_ACTIONS").find("_NET_WM_ACTION_MINIMIZE"), std::string::npos)
      << "openbox has begun to honour what the progress window asks: the step below can go";

  // Every state the owner passes through, as the window manager sets it. A loaded machine may
  // take its time at each step, so each is waited for rather than slept over.
  const auto within = [](int milliseconds, const auto& done) {
    for (int waited = 0; !done() && waited < milliseconds; waited += 100) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  };
  const TempDir folder;
  const std::string states = (folder / "states").string();
  x_->Run("timeout 30 xprop -spy -id " + std::to_string(owner) + " WM_STATE >" + states + " &");
  ASSERT_TRUE(within(10000, [&] { return ReadBytes(states).find("Normal") != std::string::npos; }));
  x_->Run("xdotool windowminimize " + std::to_string(progress_));
  EXPECT_TRUE(within(10000, [&] { return ReadBytes(states).find("Iconic") != std::string::npos; }))
      << "openbox minimised the owner with it";
  for (const unsigned long window : {owner, progress_, update}) {
    EXPECT_TRUE(within(10000, [&] {
      return x_->Run("xprop -id " + std::to_string(window) + " WM_STATE").find("window state: Normal") !=
                 std::string::npos &&
             x_->Property(window, "_NET_WM_STATE").find("HIDDEN") == std::string::npos;
    })) << window;
  }
}

} // namespace
} // namespace lumicrate::test
