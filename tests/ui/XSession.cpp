// Xvfb picks a free display itself (-displayfd), so tests running side by side never share
// one; every X tool is run with that display only.
#include "ui/XSession.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TestSupport.h"

namespace lumicrate::test {
namespace {

using namespace std::chrono_literals;

// True when the shell resolves tool as a command; all output is discarded.
bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects the signed decimal integers in text, in order. A '-' joins a number only when it comes
// before any digit, so "-3" gives -3 but "5-3" gives 5 and 3. A lone "-" is dropped, and the
// appended space flushes a number that ends the text.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::string digits;
  for (const char c : text + " ") {
    if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) {
      digits += c;
    } else if (!digits.empty() && digits != "-") {
      numbers.push_back(std::stoi(digits));
      digits.clear();
    } else {
      digits.clear();
    }
  }
  return numbers;
}

} // namespace

// Polls without blocking every 20 ms. Past the deadline the child is killed and then reaped, so no
// zombie is left, and the result is -SIGKILL whatever the child would have returned.
int WaitChildFor(pid_t pid, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -SIGKILL;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Every tool is checked before anything is started, so a missing tool fails without leaving a
// process behind.
std::unique_ptr<XSession> XSession::Start(std::string& why, WindowManager manager) {
  const bool xfwm = manager == WindowManager::Xfwm;
  const char* const managerTool = xfwm ? "xfwm4" : "openbox";
  for (const char* tool : {"Xvfb", managerTool, "xdotool", "xprop", "xwininfo", "dbus-run-session"}) {
    if (!OnPath(tool)) {
      why = std::string(tool) + " is not installed";
      return nullptr;
    }
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    why = "no pipe";
    return nullptr;
  }
  std::unique_ptr<XSession> session(new XSession);
  // The child closes the read end and hands Xvfb the number of the write end, on which Xvfb writes
  // its display number followed by a newline.
  session->server_ = ForkChild([&] {
    ::close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
  });
  ::close(fds[1]);
  // The parent has closed its write end, so if Xvfb exits without writing, the read sees end of
  // file and number stays empty. Returning null then destroys the session, whose destructor stops
  // the server that was forked.
  std::string number;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start";
    return nullptr;
  }
  // If Xvfb writes 3, the display is ":3".
  session->display_ = ":" + number;
  const std::string display = session->display_;
  // setsid makes the window manager's pid also its process group id, which the destructor signals
  // as a group through the negative pid.
  session->windowManager_ = ForkChild([display, xfwm] {
    // A session of its own, so that the helpers a window manager starts (xfwm4's bus, its
    // settings daemon) end with it.
    ::setsid();
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    // openbox reports the desktop menu that Debian's menu package would give it; xfwm4 that no
    // session manager runs.
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
      ::dup2(quiet, STDERR_FILENO);
    }
    if (xfwm) {
      // xfwm4 reads its settings over the session bus and gives up without one.
      ::execlp("dbus-run-session", "dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable",
               static_cast<char*>(nullptr));
    } else {
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    }
  });
  // Polls about every 20 ms, for up to 500 tries, until the root window carries
  // _NET_SUPPORTING_WM_CHECK, which an EWMH window manager sets once it is running. If the loop
  // times out, returning null still stops both processes through the destructor.
  for (int i = 0; i < 500; ++i) {
    if (session->Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
      return session;
    }
    std::this_thread::sleep_for(20ms);
  }
  why = std::string(managerTool) + " did not start";
  return nullptr;
}

// The window manager's whole group is sent SIGTERM and waited on for up to 5 s. The group is then
// sent SIGKILL to end any helper that outlived it, and only after that is the server stopped.
XSession::~XSession() {
  if (windowManager_ > 0) {
    ::kill(-windowManager_, SIGTERM);
    WaitChildFor(windowManager_, 5000);
    ::kill(-windowManager_, SIGKILL);
  }
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    WaitChildFor(server_, 5000);
  }
}

// DISPLAY is set for this one command line only, and standard error is discarded. All standard
// output is read in 512-byte chunks, and the result is empty if popen fails.
std::string XSession::Run(const std::string& command) const {
  const std::string line = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = ::popen(line.c_str(), "r")) {
    std::array<char, 512> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
      output.append(buffer.data(), n);
    }
    ::pclose(pipe);
  }
  return output;
}

// The child sets LUMICRATE_TEST_ON_DISPLAY, which makes UiApp keep the xcb platform instead of
// switching to offscreen.
pid_t XSession::Launch(const std::string& program, const std::vector<std::string>& arguments) const {
  const std::string display = display_;
  return ForkChild([=] {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("LUMICRATE_TEST_ON_DISPLAY", "1", 1);
    // argv[0] is the program path, and the list ends with the null pointer that execv requires.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
  });
}

// Every 40 ms, for up to 500 rounds, lists the pid's visible windows and compares each name with
// title plus the newline that xdotool prints. Returns the first match, or 0.
unsigned long XSession::WaitForWindow(pid_t pid, const std::string& title) const {
  for (int i = 0; i < 500; ++i) {
    std::istringstream windows(Run("xdotool search --onlyvisible --pid " + std::to_string(pid)));
    for (std::string id; std::getline(windows, id);) {
      if (Run("xdotool getwindowname " + id) == title + "\n") {
        return std::stoul(id);
      }
    }
    std::this_thread::sleep_for(40ms);
  }
  return 0;
}

// The grep keeps four lines: absolute X, absolute Y, width and height. Any other count of numbers
// gives a null rectangle.
QRect XSession::ClientRect(unsigned long window) const {
  // The absolute upper-left corner, then the size; xdotool's position counts the frame twice.
  const std::vector<int> n =
      Numbers(Run("xwininfo -id " + std::to_string(window) + " | grep -E 'Absolute upper-left|Width:|Height:'"));
  return n.size() == 4 ? QRect(n[0], n[1], n[2], n[3]) : QRect();
}

// The extents come in the order left, right, top, bottom. A client of (100,50,500,350) with
// extents 1,1,22,1 gives a frame of (99,28,502,373).
QRect XSession::FrameRect(unsigned long window) const {
  const std::vector<int> extents = Numbers(Property(window, "_NET_FRAME_EXTENTS"));
  const QRect client = ClientRect(window);
  if (extents.size() != 4 || client.isNull()) {
    return {};
  }
  // left, right, top, bottom
  return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// Reads the frame every 100 ms and stops after five identical, non-null readings in a row, or
// after 100 readings. In that case it returns the last reading, which may be null.
QRect XSession::WaitUntilSettled(unsigned long window) const {
  QRect last;
  for (int i = 0, same = 0; i < 100 && same < 4; ++i) {
    std::this_thread::sleep_for(100ms);
    const QRect now = FrameRect(window);
    same = now == last && !now.isNull() ? same + 1 : 0;
    last = now;
  }
  return last;
}

// The separators are tried in order, and everything after the first one found is returned, newline
// included. For example, "WM_TRANSIENT_FOR(WINDOW): window id # …" yields "window id # …".
std::string XSession::Property(unsigned long window, const std::string& name) const {
  const std::string line = Run("xprop -id " + std::to_string(window) + " " + name);
  // "NAME(TYPE) = value", or "NAME(TYPE): value" for a window.
  for (const std::string separator : {" = ", "): "}) {
    if (const size_t at = line.find(separator); at != std::string::npos) {
      return line.substr(at + separator.size());
    }
  }
  return {};
}

} // namespace lumicrate::test
