// The daemon gets a minimal configuration of its own: no service files, so nothing is ever
// started on demand, and a policy that lets the test own any name.
#include "support/TestBus.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace lumicrate::test {
namespace {

// With unix:dir the daemon makes its socket inside the folder. The constructor replaces @FOLDER@
// with the scratch folder's path.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Inhibit takes four strings and returns one descriptor. These match the "(&s&s&s&s)" and "(h)"
// formats that LogindStandIn uses.
constexpr char kLogind[] = R"(<node><interface name="org.freedesktop.login1.Manager">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="h" direction="out"/></method></interface></node>)";

} // namespace

TestBus::TestBus() {
  std::string config = kConfig;
  // 8 is the length of "@FOLDER@".
  config.replace(config.find("@FOLDER@"), 8, folder_.Path().string());
  WriteBytes(folder_ / "bus.conf", config);
  // The pipe carries the daemon's --print-address output back to this process.
  int fds[2];
  if (::pipe(fds) != 0) {
    return;
  }
  const std::string configArgument = "--config-file=" + (folder_ / "bus.conf").string();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Its complaints about limits it may not raise are of no interest here.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::close(fds[0]);
    ::execlp("dbus-daemon", "dbus-daemon", configArgument.c_str(), "--nofork", "--nopidfile", "--print-address=1",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The address is read byte by byte up to the first line feed. If fork failed, pid_ is -1 and
  // nothing is read. If exec failed, the child's _exit closes the write end, read returns 0, and
  // the address stays empty.
  char c = 0;
  std::string line;
  while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
    line.push_back(c);
  }
  ::close(fds[0]);
  address_ = line;
}

// SIGTERM followed by a wait, so the daemon is reaped and no zombie is left.
TestBus::~TestBus() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    WaitChild(pid_);
  }
}

// Both variables point at the one test daemon, so a system-bus call and a session-bus call reach
// the same bus.
ScopedBusAddress::ScopedBusAddress(const std::string& address) {
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

// The variables are unset, not restored to any values they had before.
ScopedBusAddress::~ScopedBusAddress() {
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

BusService::BusService(const std::string& address, const std::string& name, const std::string& path,
                       const std::string& introspection, Handler handler)
    : handler_(std::move(handler)) {
  // The constructor blocks on this promise until the thread has connected and asked for the name,
  // so Ready() is settled when the constructor returns.
  std::promise<bool> started;
  thread_ = std::thread([&, this] {
    context_ = g_main_context_new();
    // With context_ as the thread default, the connection dispatches its method calls on this
    // thread's loop.
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection.c_str(), nullptr);
    bool owned = false;
    if (connection && node) {
      // Only the first interface in the introspection is registered. The vtable is static so it
      // outlives the registration, and `this` reaches MethodCall as self.
      static const GDBusInterfaceVTable vtable = {MethodCall, nullptr, nullptr, {}};
      g_dbus_connection_register_object(connection, path.c_str(), node->interfaces[0], &vtable, this, nullptr, nullptr);
      // In the D-Bus standard, RequestName flag 4 means do not queue, and reply 1 means primary
      // owner. So owned is true only when the name was taken at once.
      GVariant* reply =
          g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name.c_str(), 4u),
                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
      if (reply) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned = result == 1;
        g_variant_unref(reply);
      }
    }
    // The value is set before the loop starts, and the loop runs even when ownership failed, so
    // the destructor's quit always has a loop to stop.
    started.set_value(owned);
    g_main_loop_run(loop_);
    if (node) {
      g_dbus_node_info_unref(node);
    }
    if (connection) {
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context_);
  });
  ready_ = started.get_future().get();
}

BusService::~BusService() {
  // Through the loop's own context: a quit before the loop runs would be forgotten.
  GSource* quit = g_idle_source_new();
  g_source_set_callback(
      quit,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_, nullptr);
  g_source_attach(quit, context_);
  g_source_unref(quit);
  // The loop and context are released only after join, once the thread has finished with them.
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void BusService::MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
  // Each call gets a fresh descriptor list. It is sent with the reply, and this reference is then
  // dropped.
  GUnixFDList* fds = g_unix_fd_list_new();
  GVariant* reply = static_cast<BusService*>(self)->handler_(method, parameters, fds);
  g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, reply, fds);
  g_object_unref(fds);
}

// service_ is declared after mutex_, calls_ and lockEnd_, so the handler's members exist before
// the service thread starts, and the service is destroyed first.
LogindStandIn::LogindStandIn(const std::string& address)
    : service_(address, "org.freedesktop.login1", "/org/freedesktop/login1", kLogind,
               [this](const std::string&, GVariant* parameters, GUnixFDList* fds) {
                 const gchar *what, *who, *why, *mode;
                 // The &s formats borrow the strings from parameters, so they are copied into
                 // calls_ while parameters still lives.
                 g_variant_get(parameters, "(&s&s&s&s)", &what, &who, &why, &mode);
                 int ends[2];
                 EXPECT_EQ(::pipe(ends), 0);
                 // The handler runs on the service thread while Calls, Held and Released read from
                 // the test's thread.
                 const std::lock_guard lock(mutex_);
                 calls_.push_back(std::string(what) + " " + who + " " + why + " " + mode);
                 // Reset replaces any earlier read end, so only the latest lock handed out is
                 // watched.
                 lockEnd_.Reset(ends[0]);
                 const int index = g_unix_fd_list_append(fds, ends[1], nullptr);
                 ::close(ends[1]);
                 return g_variant_new("(h)", index);
               }) {}

std::vector<std::string> LogindStandIn::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

bool LogindStandIn::Held() const {
  const std::lock_guard lock(mutex_);
  // poll with a timeout of 0 only looks. A pipe with no hangup still has a holder of its write
  // end.
  return lockEnd_.Valid() && !HungUp(0);
}

bool LogindStandIn::Released() const {
  const std::lock_guard lock(mutex_);
  return lockEnd_.Valid() && HungUp(1000);
}

bool LogindStandIn::HungUp(int milliseconds) const {
  pollfd fd{lockEnd_.Get(), POLLIN, 0};
  // A pipe's read end reports POLLHUP once every write end is closed. The result is true only when
  // poll finds that one descriptor ready with the hangup flag.
  return ::poll(&fd, 1, milliseconds) == 1 && (fd.revents & POLLHUP);
}

} // namespace lumicrate::test
