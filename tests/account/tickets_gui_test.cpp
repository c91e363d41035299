// The support desk in the real root window under Xvfb, against the demo service, by
// clicks and keys: the dashboard's "ثبت تیکت جدید" opens the tickets page with the first
// ticket's conversation, a new ticket goes to the second department and heads the
// reloaded list, an answer appears on the user's side, and a closed ticket shows its
// banner and no input. Screenshots go to build/screenshots/.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "core/storage/session_vault.h"
#include "demo_shell_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class TicketsWindow : public test::AppWindow<TicketsWindow> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-tickets")); }

    static QString titleOfRow(int row)
    {
        QQuickItem *r = item(QStringLiteral("ticketRow%1").arg(row));
        QQuickItem *t = r ? test::findItem(r, QStringLiteral("ticketTitle")) : nullptr;
        return t ? t->property("text").toString() : QString();
    }
    static QQuickItem *newestEntry() { return item(QStringLiteral("chatEntry0")); }
    static nlohmann::json lastRequestOf(const std::string &path)
    {
        const auto log = s_boot->demo.requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if ((*it)["path"] == path)
                return *it;
        return {};
    }
};

TEST_F(TicketsWindow, NewTicketAnswerAndClosedTicket)
{
    ASSERT_TRUE(s_boot->demo.reset());
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        click(QStringLiteral("userBox"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    // The dashboard's "ثبت تیکت جدید".
    click(QStringLiteral("newTicketButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("ticketRow0"))); }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(newestEntry()); }, 15s));
    EXPECT_EQ(item(QStringLiteral("ticketsBadgeText"))->property("text").toString(), QStringLiteral("10"));
    EXPECT_EQ(titleOfRow(0), QStringLiteral("پخش نشدن زیرنویس فارسی"));
    ASSERT_TRUE(test::waitUntil([] { return test::requestsFor(s_boot->demo, "GetTicket") >= 1; }));
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "GetTicket"), 1) << "the tickets page reads, the chat view does not";
    EXPECT_EQ(lastRequestOf("GetTicket")["params"]["ticketID"], "5123");
    {
        // The demo's conversation: seven entries over three days, the oldest under a date header.
        QQuickItem *oldest = item(QStringLiteral("chatEntry6"));
        ASSERT_TRUE(oldest);
        EXPECT_TRUE(oldest->property("showHeader").toBool());
        EXPECT_TRUE(oldest->property("headerText").toString().contains(QStringLiteral(" - ")));
        EXPECT_FALSE(item(QStringLiteral("chatEntry5"))->property("showHeader").toBool()) << "30 s later: one run";
    }
    settleForPicture(); // the entrance
    shoot(QStringLiteral("tickets_page.png"));

    // A new ticket to the second department.
    click(QStringLiteral("ticketsNewTicketButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("segment1"))); }, 10s));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("segment1")); })) << "the dialog's entrance";
    click(QStringLiteral("ticketTitleField"));
    type(QStringLiteral("Login on TV fails"));
    click(QStringLiteral("ticketDescriptionField"));
    type(QStringLiteral("The code screen never appears."));
    click(QStringLiteral("segment1"));
    settleForPicture();
    shoot(QStringLiteral("ticket_dialog.png"));
    const int ticketsBefore = test::requestsFor(s_boot->demo, "Tickets");
    click(QStringLiteral("ticketSendButton"));
    ASSERT_TRUE(test::waitUntil([] { return titleOfRow(0) == QStringLiteral("Login on TV fails"); }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return lastRequestOf("TicketActions")["params"]["action"] == "add"; }));
    const auto sent = lastRequestOf("TicketActions");
    EXPECT_EQ(sent["params"]["action"], "add");
    EXPECT_EQ(sent["params"]["ticketDepartment"], "2");
    EXPECT_EQ(sent["params"]["ticketTitle"], "Login on TV fails");
    EXPECT_TRUE(test::waitUntil([&] { return test::requestsFor(s_boot->demo, "Tickets") == ticketsBefore + 1; }));
    EXPECT_EQ(lastRequestOf("Tickets")["params"]["page"], "1");
    EXPECT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("ticketSendButton"))); }))
        << "the dialog closed";

    // An answer in the selected (still the first old) ticket, drawn on the user's side.
    click(QStringLiteral("chatInput"));
    type(QStringLiteral("Still waiting, thanks"));
    click(QStringLiteral("chatSendButton"));
    ASSERT_TRUE(test::waitUntil(
        [] {
            QQuickItem *e = newestEntry();
            return e && e->property("text").toString() == QStringLiteral("Still waiting, thanks");
        },
        10s));
    QQuickItem *newest = newestEntry();
    EXPECT_TRUE(newest->property("own").toBool());
    QQuickItem *bubble = test::findItem(newest, QStringLiteral("ownBubble"));
    ASSERT_TRUE(bubble);
    QQuickItem *list = item(QStringLiteral("chatList"));
    EXPECT_GT(bubble->mapToScene(QPointF(bubble->width() / 2, 0)).x(),
              list->mapToScene(QPointF(list->width() / 2, 0)).x())
        << "the user's bubbles are on the right";
    EXPECT_TRUE(test::waitUntil([] { return lastRequestOf("TicketActions")["params"]["action"] == "response"; }));
    EXPECT_EQ(lastRequestOf("TicketActions")["params"]["ticketID"], "5123");
    EXPECT_TRUE(item(QStringLiteral("chatInput"))->property("text").toString().isEmpty());

    // A closed ticket further down: the wheel brings it into view.
    QQuickItem *tickets = item(QStringLiteral("ticketsPageList"));
    ASSERT_TRUE(tickets);
    const QString closedRow = QStringLiteral("ticketRow6");
    const QPointF at = tickets->mapToScene(QPointF(tickets->width() / 2, tickets->height() / 2));
    const auto inList = [&] {
        QQuickItem *r = item(closedRow);
        if (!onWindow(r))
            return false;
        const QPointF c = tickets->mapFromItem(r, QPointF(r->width() / 2, r->height() / 2));
        return c.y() > 0 && c.y() < tickets->height();
    };
    for (int i = 0; i < 30 && !inList(); ++i) {
        // Down while the row is below the list, up once the wheel's glide went past it.
        QQuickItem *r = item(closedRow);
        const bool above = r && tickets->mapFromItem(r, QPointF(0, r->height() / 2)).y() < 0;
        test::wheelNotch(s_window, at, above ? 120 : -120);
        test::waitFrames(s_window);
        test::waitUntil([&] { return !tickets->property("moving").toBool(); }, 3s);
    }
    test::waitUntil([&] { return !tickets->property("moving").toBool(); });
    if (!inList())
        shoot(QStringLiteral("debug_closed_row.png"));
    ASSERT_TRUE(inList()) << "contentY " << tickets->property("contentY").toDouble();
    EXPECT_EQ(titleOfRow(6), QStringLiteral("خطا در ورود با کد"));
    click(closedRow);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("closedBanner"))); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("chatLoadingOverlay"))); }, 10s));
    // The demo logs a request once it has answered it.
    EXPECT_TRUE(test::waitUntil([] { return lastRequestOf("GetTicket")["params"]["ticketID"] == "5118"; }));
    EXPECT_FALSE(item(QStringLiteral("chatInputBar"))->isVisible());
    ASSERT_TRUE(test::waitUntil([] { return onWindow(newestEntry()); }, 10s));
    settleForPicture();
    shoot(QStringLiteral("ticket_closed.png"));
}

} // namespace
