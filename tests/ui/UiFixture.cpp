// The offscreen platform needs no display, so the window tests run anywhere CI does.
#include "ui/UiFixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

#include "ui/framework/UiApplication.h"

namespace lumicrate::test {

// Creates the test program's one QApplication on the first call and returns the same one on every
// later call. The argc and argv it is given are static because Qt requires them to stay valid for
// the application's whole life, and the application is never deleted.
QApplication& UiApp() {
  static int argc = 1;
  static char name[] = "test_ui";
  static char* argv[] = {name, nullptr};
  // A function-local static, so this lambda runs only once, even if several threads reach it at
  // the same time.
  static QApplication* app = [] {
    // A test program started on an X display (see XSession::Launch) keeps its platform.
    if (!std::getenv("LUMICRATE_TEST_ON_DISPLAY")) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    auto* created = new QApplication(argc, argv);
    ui::SetUpApplication(*created);
    return created;
  }();
  return *app;
}

// The base fixture is set up first, so the application exists before any widget that a test
// builds.
void UiTest::SetUp() {
  ScratchHomeTest::SetUp();
  UiApp();
}

// The box is recorded under the lock, and the lock is released before whileShown runs, so a hook
// that reads Boxes() does not wait on this call.
void ScriptedDesktop::Inform(QWidget* owner, const QString& text, const QString& caption, ui::BoxIcon icon) {
  {
    std::lock_guard lock(mutex_);
    boxes_.push_back({text, caption, "inform", icon});
  }
  if (whileShown) {
    whileShown(owner);
  }
}

// Answers are taken from the front of the queue, and an empty queue answers no. For example,
// answers {true, false} give yes, then no, then no for every later question.
bool ScriptedDesktop::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  {
    std::lock_guard lock(mutex_);
    boxes_.push_back({text, caption, "ask", ui::BoxIcon::Question});
  }
  if (whileShown) {
    whileShown(owner);
  }
  if (answers.empty()) {
    return false;
  }
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

// The title and folder are recorded even when the chooser is cancelled. An empty entry in folders
// scripts a cancel: with folders {"", "/a"}, the first call returns nothing and the second returns
// "/a".
std::optional<QString> ScriptedDesktop::Choose(QWidget* /*owner*/, const QString& title, const QString& initialFolder) {
  chooserTitles.push_back(title);
  chooserInitialFolders.push_back(initialFolder);
  if (folders.empty()) {
    return std::nullopt;
  }
  const QString folder = folders.front();
  folders.pop_front();
  if (folder.isEmpty()) {
    return std::nullopt;
  }
  return folder;
}

void ScriptedDesktop::OpenWithShell(const std::string& fileOrAddress) {
  std::lock_guard lock(mutex_);
  opened_.push_back(fileOrAddress);
}

// Returns a copy taken under the lock, so the caller can go through it while other threads keep
// adding boxes.
std::vector<ShownBox> ScriptedDesktop::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<std::string> ScriptedDesktop::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

// Pumps Qt events for up to 20 ms and then sleeps 5 ms, round after round, until done holds or the
// time runs out. The final call decides the result, so a condition met during the last pump still
// counts, and with 0 ms the condition is checked just once.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

} // namespace lumicrate::test
