// The progress window and its worker: the start handshake and Join, the window's size and
// controls, keys and close requests that leave it open, its place, and the worker's reports
// reaching the bar and the caption.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>

#include "app/AppContext.h"
#include "device/DeviceImportRun.h"
#include "support/DeviceFixture.h"
#include "ui/UiFixture.h"
#include "ui/framework/Controls.h"
#include "ui/progress/EasyProgress_CL.h"
#include "ui/progress/MyConvertStartProgress_CL.h"

namespace lumicrate::test {
namespace {

// A run that reports what the test asks and then waits until released.
class HeldProgress : public ui::EasyProgress_CL {
public:
  // The caption passed here becomes the window title, which the first test checks. The flag
  // decides whether the cancel button is shown.
  explicit HeldProgress(bool cancelable = false) : EasyProgress_CL(QStringLiteral("写真の取り込み中"), cancelable) {}
  // The semaphore is released before Join so that a worker still blocked in Run can return.
  // Without it, Join would wait forever on a test that never released the run.
  ~HeldProgress() override {
    release.release();
    Join();
  }

  // Runs on the worker inside Run, before it blocks, so a test can push totals, positions and
  // captions at the window. The default reports nothing.
  std::function<void(HeldProgress&)> report = [](HeldProgress&) {};
  // Starts at zero so that Run blocks at acquire until the test, or the destructor, releases it.
  std::binary_semaphore release{0};
  // -1 means Finished has not been called yet. Otherwise it holds the cancel value Finished
  // received. It is atomic because the test thread reads it after Join or a wait.
  std::atomic<int> finishedWith = -1;
  std::atomic<bool> ran = false;

protected:
  // Both arguments are ignored. The run marks itself started, reports, then waits for release and
  // returns 0.
  int Run(int, int) override {
    ran = true;
    report(*this);
    release.acquire();
    return 0;
  }
  // Closing from the worker is what hides the window once the run ends. The tests that wait for
  // the window to disappear depend on it.
  void Finished(int cancel) override {
    finishedWith = cancel;
    CloseFromWorker();
  }
};

class ProgressWindowTest : public UiTest {};

// SetStartOnInit makes Initialise start the worker, so `ran` is true once events have been
// processed.
TEST_F(ProgressWindowTest, TheWindowIs480By56WithABarFillingItAndNoCancelButton) {
  HeldProgress progress;
  progress.SetStartOnInit();
  progress.Initialise();
  progress.show();
  QApplication::processEvents();
  EXPECT_TRUE(progress.ran) << "the worker runs once the window is built";
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("写真の取り込み中"));
  EXPECT_EQ(progress.frameGeometry().size(), QSize(480, 56));
  EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(progress.windowFlags() & Qt::WindowMinimizeButtonHint);
  // The cancel button (0x1100) exists even when the run is not cancelable, but it stays hidden.
  // The bar (0x1101) then covers the whole client area with a range of 0..2000.
  auto* cancel = FindControl<ui::Button_CL>(progress, 0x1100);
  auto* bar = FindControl<ui::ProgressBar_CL>(progress, 0x1101);
  ASSERT_TRUE(cancel && bar);
  EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_EQ(bar->geometry(), progress.rect());
  EXPECT_EQ(bar->maximum(), 2000);
}

TEST_F(ProgressWindowTest, ACancelableWindowKeepsRoomForItsButton) {
  HeldProgress progress(true);
  progress.Initialise();
  progress.show();
  QApplication::processEvents();
  auto* cancel = FindControl<ui::Button_CL>(progress, 0x1100);
  auto* bar = FindControl<ui::ProgressBar_CL>(progress, 0x1101);
  ASSERT_TRUE(cancel && bar);
  EXPECT_TRUE(cancel->isVisible());
  // The bar and the button share the width exactly, with the button at the right edge and the
  // window's full height.
  EXPECT_EQ(bar->width() + cancel->width(), progress.width());
  EXPECT_EQ(cancel->x(), bar->width());
  EXPECT_EQ(cancel->height(), progress.height());
  // The click requests cancellation, and the release lets Run return. After Join, the value 1
  // shows that the cancel reached Finished.
  progress.Start(0, 0);
  cancel->click();
  progress.release.release();
  progress.Join();
  EXPECT_EQ(progress.finishedWith, 1);
}

TEST_F(ProgressWindowTest, EnterEscapeAndCloseRequestsLeaveTheWindowOpenUntilTheRunEnds) {
  HeldProgress progress;
  progress.SetStartOnInit();
  progress.Initialise();
  progress.open();
  QApplication::processEvents();
  // Sent straight to the window, these keys, like the close event below, would normally accept or
  // dismiss a dialog. Here the window must stay visible.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&progress, &press);
  }
  QCloseEvent close;
  QApplication::sendEvent(&progress, &close);
  QApplication::processEvents();
  EXPECT_TRUE(progress.isVisible());

  // Only the end of the run closes the window. It closes with result 0, and Finished sees no
  // cancel.
  progress.release.release();
  EXPECT_TRUE(WaitFor([&] { return !progress.isVisible(); }));
  EXPECT_EQ(progress.result(), 0);
  EXPECT_EQ(progress.finishedWith, 0);
}

TEST_F(ProgressWindowTest, TheWorkersReportsReachTheBarAndTheCaption) {
  HeldProgress progress;
  // AddTotal(3) followed by two AddPosition(1) calls puts the bar at 2 of 3. In whole steps of the
  // 2000 maximum, 2 * 2000 / 3 = 1333. The 20000 captions test that a burst of reports still
  // leaves the last one, IMG_19999.JPG, in the title.
  progress.report = [](HeldProgress& run) {
    run.AddTotal(3);
    for (int i = 0; i < 20000; ++i) {
      run.SetText("IMG_" + std::to_string(i) + ".JPG");
    }
    run.AddPosition(1);
    run.AddPosition(1);
  };
  progress.SetStartOnInit();
  progress.Initialise();
  progress.open();
  auto* bar = FindControl<ui::ProgressBar_CL>(progress, 0x1101);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(WaitFor([&] { return bar->value() == 1333 && progress.windowTitle() == "IMG_19999.JPG"; }))
      << bar->value() << " " << progress.windowTitle().toStdString();
  progress.release.release();
  EXPECT_TRUE(WaitFor([&] { return !progress.isVisible(); }));
}

TEST_F(ProgressWindowTest, AWindowCentredAboveTheScreenMovesDownToTheTop) {
  QWidget owner;
  // The owner sits 300 pixels above the screen, so centring the window on it would give a negative
  // y. The window is clamped to 0, and x stays centred. For example, a frame 400 wide at x 200 and
  // a window 480 wide give 200 + (400 - 480) / 2 = 160.
  owner.setGeometry(200, -300, 400, 40);
  owner.show();
  HeldProgress progress;
  // Passing the current flags keeps the window top-level. setParent with a parent alone would
  // reset the flags and turn it into a child widget.
  progress.setParent(&owner, progress.windowFlags());
  progress.Initialise();
  EXPECT_EQ(progress.y(), 0);
  EXPECT_EQ(progress.x(), owner.frameGeometry().x() + (owner.frameGeometry().width() - progress.width()) / 2);
}

TEST_F(ProgressWindowTest, AWorkerThatNeverStartedNeedsNoWaitAndJoinMayBeRepeated) {
  auto progress = std::make_unique<HeldProgress>();
  // Join on a worker that was never started returns at once, and it may be repeated. After a
  // finished run it may also be repeated. The reset then runs the destructor's release and Join on
  // a finished worker.
  progress->Join();
  progress->Join();
  EXPECT_FALSE(progress->Running());
  progress->Start(0, 0);
  EXPECT_TRUE(progress->Running());
  progress->release.release();
  progress->Join();
  progress->Join();
  EXPECT_FALSE(progress->Running());
  progress.reset();
}

} // namespace
} // namespace lumicrate::test

namespace lumicrate::test {
namespace {

class DeviceNoticeTest : public UiTest {};

// The camera is a temporary folder with an empty DCIM directory, stood in for as an iPhone. The
// mode is set back to Drive at the end so later tests see the usual context.
TEST_F(DeviceNoticeTest, TheDeviceRunsNoticeShowsOverTheProgressWindowWhileTheWorkerWaits) {
  TempDir camera;
  std::filesystem::create_directories(camera / "DCIM");
  AppContext& context = Context();
  context.Mode = ImportMode::Device;
  context.OutputFolder = camera / "out";
  context.TempFolder = DataFolder() / "tmp";
  std::filesystem::create_directories(context.TempFolder);
  ScriptedDesktop desktop;
  // An iPhone that does not trust the computer yet: its notice is the trust question.
  ui::MyConvertStartProgress_CL progress(desktop, {"", {StandIn(kIPhoneModel, camera / "DCIM")}});
  QWidget* owner = nullptr;
  bool workerRunning = false;
  // Records the widget the notice box is shown over and whether the worker is still running at
  // that moment.
  desktop.whileShown = [&](QWidget* shownOver) {
    owner = shownOver;
    workerRunning = progress.Running();
  };
  progress.SetStartOnInit();
  // Exactly one box shows, over the progress window itself, while the worker is still running and
  // waits for the answer.
  EXPECT_EQ(progress.DoModal(nullptr), 0);
  const auto boxes = desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QStringLiteral("お知らせ"));
  EXPECT_EQ(boxes[0].text.toStdString(), kNoPhotosNotice);
  EXPECT_EQ(boxes[0].icon, ui::BoxIcon::Exclamation);
  EXPECT_EQ(owner, &progress);
  EXPECT_TRUE(workerRunning);
  context.Mode = ImportMode::Drive;
}

} // namespace
} // namespace lumicrate::test
