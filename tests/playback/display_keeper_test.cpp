/*
 * Checks that a keeper takes a single screen saver inhibition over the session bus and gives it
 * back, with a fake service registered by the test itself. Bus answers come asynchronously, so the
 * tests wait or spin before they look at the held cookies. Each test skips when a service on the
 * bus would get in its way.
 */
#include "playback/play/display_keeper.h"
#include "test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Stands in for the desktop's screen saver on the session bus. Only inhibitions with the
// test's own reason count: play pages of other tests in this program may still be winding down.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static inline const QString kReason = QStringLiteral("display keeper test");
    QList<uint> held;
    uint next = 40;

public slots:
    uint Inhibit(const QString &, const QString &reason)
    {
        // Counts up for foreign callers too, so no two calls share a cookie. The first one handed
        // out is 41.
        ++next;
        if (reason == kReason)
            held.append(next);
        return next;
    }
    void UnInhibit(uint cookie) { held.removeAll(cookie); }
};

TEST(DisplayKeeper, InhibitsWhileActiveAndReleasesOnce)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    // While another program owns the name, the fake could not take it and the keeper would talk to
    // that program.
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver")).value())
        GTEST_SKIP() << "a real screen saver runs";
    FakeScreenSaver saver;
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    {
        kivorel::DisplayKeeper keeper(FakeScreenSaver::kReason);
        keeper.setActive(true);
        // No wait separates these three calls, so the first request may still be unanswered when
        // the pause and the new start come.
        keeper.setActive(false); // pause before the answer came
        keeper.setActive(true);
        ASSERT_TRUE(kivorel::test::waitUntil([&] { return keeper.holding(); }, 5s));
        // Gives a surplus Inhibit or a late UnInhibit time to arrive, since either would change
        // the count of one.
        kivorel::test::spin(100ms);
        EXPECT_EQ(saver.held.size(), 1);
        keeper.setActive(false);
        ASSERT_TRUE(kivorel::test::waitUntil([&] { return saver.held.isEmpty(); }, 5s));

        keeper.setActive(true);
        ASSERT_TRUE(kivorel::test::waitUntil([&] { return keeper.holding(); }, 5s));
    }
    // Destroyed while holding: the inhibition goes with it.
    EXPECT_TRUE(kivorel::test::waitUntil([&] { return saver.held.isEmpty(); }, 5s));

    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST(DisplayKeeper, QuietWithoutAScreenSaver)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver")).value())
        GTEST_SKIP() << "a screen saver runs";
    kivorel::DisplayKeeper keeper(QStringLiteral("Playing a video"));
    keeper.setActive(true);
    // Nobody on the bus can hand out a cookie, so holding() has to stay false even after this
    // wait.
    kivorel::test::spin(50ms);
    EXPECT_FALSE(keeper.holding());
    keeper.setActive(false);
}

} // namespace

#include "display_keeper_test.moc"
