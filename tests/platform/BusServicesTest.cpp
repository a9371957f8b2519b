// The sleep inhibitor and the desktop notification against a private bus with stand-ins for
// logind and the notification service, and without them: nothing held, nothing shown, no wait.
#include <chrono>
#include <gio/gunixfdlist.h>
#include <gtest/gtest.h>
#include <mutex>

#include "platform/DesktopSeams.h"
#include "platform/SleepInhibitor_CL.h"
#include "support/TestBus.h"

namespace lumicrate {
namespace {

constexpr char kNotifications[] = R"(<node><interface name="org.freedesktop.Notifications">
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
  </interface></node>)";

// Each test gets its own bus; when dbus-daemon cannot start, its address is empty and the test is
// skipped.
class BusServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (bus.Address().empty()) {
      GTEST_SKIP() << "dbus-daemon could not be started (package dbus)";
    }
  }

  test::TestBus bus;
  // Guards calls, which the service callback fills and the test body reads.
  std::mutex mutex;
  std::vector<std::string> calls;
};

TEST_F(BusServicesTest, TheSleepLockIsHeldUntilTheInhibitorGoes) {
  const test::LogindStandIn logind(bus.Address());
  ASSERT_TRUE(logind.Ready());
  const test::ScopedBusAddress address(bus.Address());
  {
    const SleepInhibitor_CL inhibitor("ルミクレート", "写真の取り込み中");
    // Held must be true as soon as the constructor returns, with the lock already taken from
    // logind.
    EXPECT_TRUE(inhibitor.Held());
    // Exactly one Inhibit call, with what "sleep", who and why as given, and mode "block".
    EXPECT_EQ(logind.Calls(), std::vector<std::string>{"sleep ルミクレート 写真の取り込み中 block"});
    EXPECT_TRUE(logind.Held()) << "the lock is let go only when the run ends";
  }
  // Leaving the scope destroys the inhibitor, which must release the lock.
  EXPECT_TRUE(logind.Released());
}

TEST_F(BusServicesTest, ANotificationReachesTheService) {
  test::BusService service(bus.Address(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           kNotifications, [&](const std::string& method, GVariant* parameters, GUnixFDList*) {
                             const gchar *app, *icon, *summary, *body;
                             guint32 replaces = 0;
                             gint32 timeout = 0;
                             // The &s forms borrow strings owned by parameters; nullptr skips the
                             // string array and the hints dictionary.
                             g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body,
                                           nullptr, nullptr, &timeout);
                             const std::lock_guard lock(mutex);
                             calls.push_back(method + " " + app + " " + summary + " " + body);
                             // Returns notification id 7 as Notify's reply.
                             return g_variant_new("(u)", 7u);
                           });
  ASSERT_TRUE(service.Ready());
  const test::ScopedBusAddress address(bus.Address());
  BusNotifier().Notify("ルミクレート", "お知らせ", "写真の取り込みが完了しました。");
  // Held while comparing so the callback cannot append during the read.
  const std::lock_guard lock(mutex);
  EXPECT_EQ(calls, std::vector<std::string>{"Notify ルミクレート お知らせ 写真の取り込みが完了しました。"});
}

TEST_F(BusServicesTest, WithoutTheServicesOrABusNothingIsHeldOrShownAndNothingWaits) {
  // First the real bus, where nothing owns logind or the notification name, then an address where
  // no bus listens; the addresses are copied into the cases.
  const struct { std::string address; } cases[] = {{bus.Address()}, {"unix:path=/nonexistent/bus"}};
  for (const auto& c : cases) {
    const test::ScopedBusAddress address(c.address);
    const auto start = std::chrono::steady_clock::now();
    const SleepInhibitor_CL inhibitor("ルミクレート", "写真の取り込み中");
    EXPECT_FALSE(inhibitor.Held()) << c.address;
    BusNotifier().Notify("ルミクレート", "お知らせ", "写真の取り込みが完了しました。");
    // Both must fail quickly: under two seconds from creating the inhibitor to the end of Notify.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.address;
  }
}

} // namespace
} // namespace lumicrate
