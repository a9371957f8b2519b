// An X display of the test's own (Xvfb) with a real window manager (openbox, or Xfce's xfwm4),
// for what only a window manager shows: frames, the actions it allows, maximising and closing.
#pragma once

#include <QRect>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumicrate::test {

class XSession {
public:
  enum class WindowManager { Openbox, Xfwm };

  // Null, with the reason in why, where Xvfb, the window manager or the X tools are missing.
  static std::unique_ptr<XSession> Start(std::string& why, WindowManager manager = WindowManager::Openbox);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Runs a shell command on this display; its standard output.
  std::string Run(const std::string& command) const;
  // Starts a program on this display with the xcb platform; its pid.
  pid_t Launch(const std::string& program, const std::vector<std::string>& arguments = {}) const;
  // The program's visible window once it shows, 0 when none shows in time.
  unsigned long WaitForWindow(pid_t pid, const std::string& title) const;
  // A window's client rectangle and its frame's, as the window manager has placed them.
  QRect ClientRect(unsigned long window) const;
  QRect FrameRect(unsigned long window) const;
  // Waits until a window's frame has stopped moving; its frame rectangle.
  QRect WaitUntilSettled(unsigned long window) const;
  // A property of a window as xprop prints it.
  std::string Property(unsigned long window, const std::string& name) const;

private:
  XSession() = default;
  std::string display_;
  pid_t server_ = 0;
  pid_t windowManager_ = 0;
};

// Waits for a child process for up to the given time, then kills it; its exit code, or minus
// the signal that ended it.
int WaitChildFor(pid_t pid, int milliseconds);

} // namespace lumicrate::test
