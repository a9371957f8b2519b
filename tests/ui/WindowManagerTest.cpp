// The real program under a real window manager (Xvfb with openbox): where its window opens,
// that closing and opening it again, as it was or maximised, keeps its rectangle, and what the
// window manager lets a person do with each kind of window.
#include <gtest/gtest.h>
#include <string>

#include "app/Inifile_CL.h"
#include "app/WindowRect.h"
#include "ui/UiFixture.h"
#include "ui/XSession.h"

namespace lumicrate::test {
namespace {

class WindowManagerTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string why;
    session_ = XSession::Start(why);
    if (!session_) {
      GTEST_SKIP() << "needs Xvfb and openbox: " << why;
    }
    Settings().WriteInt("VERSION", "notify", 1);
  }
  void TearDown() override {
    session_.reset();
    UiTest::TearDown();
  }
  const XSession& X() const { return *session_; }

  // Starts the program, waits for its window to settle and returns it.
  unsigned long StartProgram() {
    program_ = X().Launch(LUMICRATE_GUI_EXECUTABLE);
    const unsigned long window = X().WaitForWindow(program_, "ルミクレート");
    if (window != 0) {
      X().WaitUntilSettled(window);
    }
    return window;
  }
  // Closes the window as a person does, with the window manager's Alt+F4.
  int CloseProgram(unsigned long window) {
    X().Run("xdotool windowactivate --sync " + std::to_string(window) + " key alt+F4");
    return WaitChildFor(program_, 20000);
  }
  static QRect Stored() {
    const auto rect = ReadWindowRect(Settings());
    return rect ? QRect(rect->left, rect->top, rect->Width(), rect->Height()) : QRect();
  }

private:
  std::unique_ptr<XSession> session_;
  pid_t program_ = 0;
};

TEST_F(WindowManagerTest, TheWindowOpensWhereItWasClosedFiveTimesOverMaximisedOrNot) {
  const unsigned long first = StartProgram();
  ASSERT_NE(first, 0u);
  const QRect frame = X().FrameRect(first);
  const QRect client = X().ClientRect(first);
  // The first start: 512 by 378 outside, centred on the 1280 by 800 screen.
  EXPECT_EQ(frame, QRect((1280 - 512) / 2, (800 - 378) / 2, 512, 378));
  EXPECT_NE(frame, client) << "openbox frames the window";
  ASSERT_EQ(CloseProgram(first), 0);
  EXPECT_EQ(Stored(), frame) << "the outer rectangle is stored";

  for (int start = 1; start <= 10; ++start) {
    const bool maximise = start > 5;
    SCOPED_TRACE(std::to_string(start) + (maximise ? " maximised" : ""));
    const unsigned long window = StartProgram();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(X().FrameRect(window), frame);
    EXPECT_EQ(X().ClientRect(window), client);
    if (maximise) {
      // A double click on the title bar, as openbox maximises by default.
      X().Run("xdotool mousemove " + std::to_string(frame.center().x()) + " " + std::to_string(frame.y() + 5) +
              " click --repeat 2 --delay 80 1");
      X().WaitUntilSettled(window);
      EXPECT_NE(X().Property(window, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos);
      EXPECT_NE(X().FrameRect(window), frame);
    }
    ASSERT_EQ(CloseProgram(window), 0);
    EXPECT_EQ(Stored(), frame);
  }
}

} // namespace
} // namespace lumicrate::test
