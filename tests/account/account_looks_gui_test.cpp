// How the code cells, the code sheets and the tickets list look and take keys, in the
// real root window under Xvfb against the demo service, by clicks and keys: hints that
// show and are whole, cells masked with dots, sheet texts that read on their ground,
// and a tickets list paged to its end without a binding loop.
// Screenshots go to build/screenshots/.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "demo_shell_fixture.h"
#include "test_support.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor &a, const QColor &b)
{
    const auto lum = [](const QColor &c) {
        const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The visible text item under `root` that shows exactly `text`.
QQuickItem *shownText(QQuickItem *root, const QString &text)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->isVisible() && child->opacity() > 0.01 && child->property("text").toString() == text
            && child->inherits("QQuickText"))
            return child;
        if (QQuickItem *found = shownText(child, text))
            return found;
    }
    return nullptr;
}

// Filled cells of a PIN input: how many show the dot mask, and whether any still draws
// the old icon glyph.
struct Cells {
    int masks = 0;
    bool glyph = false;
};
Cells cellsOf(QQuickItem *pin)
{
    Cells c;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *it) {
        for (QQuickItem *child : it->childItems()) {
            if (child->isVisible() && child->objectName() == QLatin1String("pinMask"))
                ++c.masks;
            if (child->isVisible() && child->property("text").toString().contains(QChar(0xEAD6)))
                c.glyph = true;
            walk(child);
        }
    };
    walk(pin);
    return c;
}

QStringList s_bindingLoops;
QtMessageHandler s_previous = nullptr;
void recordBindingLoops(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Binding loop")))
        s_bindingLoops << message;
    if (s_previous)
        s_previous(type, context, message);
}

class AccountLooks : public test::AppWindow<AccountLooks> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-looks")); }

    // The window's own pixel a few points above an item: the ground its text is drawn on.
    static QColor groundAbove(QQuickItem *it)
    {
        const QImage shot = s_window->grabWindow();
        const QPointF at = it->mapToScene(QPointF(it->width() / 2, -3));
        return shot.pixelColor(int(at.x() * shot.devicePixelRatio()), int(at.y() * shot.devicePixelRatio()));
    }
    static void openDashboard()
    {
        for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
            click(QStringLiteral("userBox"));
            test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
        }
        ASSERT_GE(screens().lenghtOfScreens(), 2);
    }
    // As a visitor: the user box opens the sign-in page, whose link is clicked.
    static void followSignInLink(const QString &link)
    {
        JwtTokenHelper().clearJwtTokens();
        LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
        click(QStringLiteral("userBox"));
        click(link);
    }
};

// Paged to its end by the wheel, the tickets list asks for more without a binding loop.
// The next page comes late and empty: the list is pulled to its very end, over the
// progress row, while it waits, and the row's going moves the list back up.
TEST_F(AccountLooks, TicketsListPagesWithoutABindingLoop)
{
    ASSERT_TRUE(s_boot->demo.reset());
    openDashboard();
    click(QStringLiteral("newTicketButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("ticketRow0"))); }, 15s));
    QQuickItem *list = item(QStringLiteral("ticketsPageList"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::waitStill([&] { return item(QStringLiteral("ticketRow0")); }));
    const int pagesBefore = test::requestsFor(s_boot->demo, "Tickets");
    ASSERT_TRUE(s_boot->demo.script(QStringLiteral("Tickets"), 200, nlohmann::json::array(), 2000, {}, 1));

    s_bindingLoops.clear();
    s_previous = qInstallMessageHandler(recordBindingLoops);
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int i = 0; i < 40 && test::requestsFor(s_boot->demo, "Tickets") == pagesBefore; ++i) {
        test::wheelNotch(s_window, at, -120);
        test::waitUntil([&] { return !list->property("moving").toBool(); }, 3s);
    }
    const bool paged = test::requestsFor(s_boot->demo, "Tickets") > pagesBefore;
    const auto loadingMore = [] {
        QObject *tickets = item(QStringLiteral("ticketsPage"))->property("controller").value<QObject *>();
        return tickets && tickets->property("loadingMore").toBool();
    };
    // To the very end, the progress row included, while the page is awaited.
    const bool waiting = test::waitUntil(loadingMore, 2s);
    for (int i = 0; i < 3 && waiting; ++i) {
        test::wheelNotch(s_window, at, -120);
        test::waitUntil([&] { return !list->property("moving").toBool(); }, 3s);
    }
    const bool atEnd = list->property("atYEnd").toBool();
    // The next page answered and the list settled at its end.
    test::waitUntil([&] { return !loadingMore(); });
    test::waitStill([&] { return list; }, 300ms);
    qInstallMessageHandler(s_previous);
    EXPECT_TRUE(paged) << "the wheel reached the end of the list";
    EXPECT_TRUE(waiting) << "the progress row shows while the page is awaited";
    EXPECT_TRUE(atEnd) << "the list stood at its end over the progress row";
    EXPECT_TRUE(s_bindingLoops.isEmpty()) << s_bindingLoops.join(QLatin1Char('\n')).toStdString();
    shoot(QStringLiteral("looks_tickets_end.png"));
    backToHome();
}

// The e-mail code sheet takes keys as it opens, masks its cells with dots, and its paste
// question reads on the dialog.
TEST_F(AccountLooks, EmailCodeSheetTakesKeysMasksAndPastes)
{
    ASSERT_TRUE(s_boot->demo.reset());
    openDashboard();
    click(QStringLiteral("confirmEmailButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("emailPinInput"))); }, 10s));
    QQuickItem *pin = item(QStringLiteral("emailPinInput"));
    ASSERT_TRUE(test::waitStill([&] { return pin; }));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return pin->window() && pin->window()->activeFocusItem()
                   && pin->isAncestorOf(pin->window()->activeFocusItem());
        },
        3s))
        << "the cells have the keys without a click";
    type(QStringLiteral("K7R"));
    EXPECT_EQ(pin->property("code").toString(), QStringLiteral("K7R"));
    // The last character shows for a moment, then every cell is a dot.
    ASSERT_TRUE(test::waitUntil([&] { return cellsOf(pin).masks == 3; }, 3s)) << cellsOf(pin).masks;
    EXPECT_FALSE(cellsOf(pin).glyph);
    shoot(QStringLiteral("looks_email_sheet_masked.png"));

    QGuiApplication::clipboard()->setText(QStringLiteral("  Z9Y8X7W6V5 "));
    const QPoint middle = pin->mapToScene(QPointF(pin->width() / 2, pin->height() / 2)).toPoint();
    QTest::mousePress(s_window, Qt::LeftButton, {}, middle);
    QObject *dialog = pin->findChild<QObject *>(QStringLiteral("pasteCodeDialog"));
    ASSERT_TRUE(dialog);
    const bool offered = test::waitUntil([&] { return dialog->property("opened").toBool(); }, 5s);
    QTest::mouseRelease(s_window, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(offered) << "a long press offers the clipboard";
    auto *question = qvariant_cast<QQuickItem *>(dialog->property("contentItem"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->property("text").toString().contains(QStringLiteral("Z9Y8X7<")));
    const QColor ground = groundAbove(question);
    const QColor ink = question->property("color").value<QColor>();
    shoot(QStringLiteral("looks_paste_dialog.png"));
    EXPECT_GE(contrast(ink, ground), 4.5) << ink.name().toStdString() << " on " << ground.name().toStdString();
    click(QStringLiteral("pasteCodeAccept"));
    EXPECT_TRUE(test::waitUntil([&] { return pin->property("code").toString() == QStringLiteral("Z9Y8X7"); }));
    QTest::keyClick(s_window, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("emailPinInput"))); }));
    backToHome();
}

// Signed out, the code entry shows its hint while empty, with the keys already in it.
TEST_F(AccountLooks, CodeEntryHintShowsWhileEmpty)
{
    followSignInLink(QStringLiteral("easyLoginLink"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("codeField"))); }, 10s));
    QQuickItem *field = item(QStringLiteral("codeField"));
    click(field);
    ASSERT_TRUE(field->hasActiveFocus());
    const QString hint = QStringLiteral("••••••");
    EXPECT_TRUE(shownText(field->parentItem(), hint)) << "the hint shows in the focused empty field";
    shoot(QStringLiteral("looks_code_entry_empty.png"));
    type(QStringLiteral("12"));
    EXPECT_FALSE(shownText(field->parentItem(), hint));
    QTest::keyClick(s_window, Qt::Key_Backspace);
    QTest::keyClick(s_window, Qt::Key_Backspace);
    EXPECT_TRUE(shownText(field->parentItem(), hint)) << "and again once emptied";
    backToHome();
}

// The recovery field's hint is whole; the code sheet masks its cells with dots and its
// mismatch line reads on the sheet.
TEST_F(AccountLooks, RecoveryHintWholeAndSheetReadable)
{
    ASSERT_TRUE(s_boot->demo.reset());
    followSignInLink(QStringLiteral("forgotPasswordLink"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("forgotButton"))); }, 10s));
    QQuickItem *field = item(QStringLiteral("forgotField"));
    ASSERT_TRUE(test::waitStill([&] { return field; }));
    QQuickItem *hint = shownText(field, QStringLiteral("نام کاربری یا آدرس ایمیل را وارد کنید"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(onWindow(hint));
    EXPECT_FALSE(hint->property("truncated").toBool()) << "the hint is cut";
    shoot(QStringLiteral("looks_recovery_field.png"));

    click(field->findChild<QQuickItem *>(QStringLiteral("singleLineInput")));
    type(QStringLiteral("sara.m"));
    click(QStringLiteral("forgotButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("pinInput"))); }, 10s));
    const QString code = s_boot->demo.recoveryCode(QStringLiteral("sara.m"));
    ASSERT_EQ(code.size(), 4);
    QQuickItem *pin = item(QStringLiteral("pinInput"));
    click(pin);
    type(code);
    ASSERT_TRUE(test::waitUntil([&] { return cellsOf(pin).masks == 4; }, 3s)) << cellsOf(pin).masks;
    EXPECT_FALSE(cellsOf(pin).glyph);

    QQuickItem *verify = item(QStringLiteral("verifyCode"));
    const auto fields = verify->findChildren<QQuickItem *>(QStringLiteral("singleLineInput"));
    ASSERT_EQ(fields.size(), 2);
    click(fields[0]);
    type(QStringLiteral("one-pass-1"));
    click(fields[1]);
    type(QStringLiteral("one-pass-2"));
    QQuickItem *confirm = nullptr;
    for (auto *child : verify->findChildren<QQuickItem *>())
        if (child->property("label").toString() == QStringLiteral("تایید"))
            confirm = child;
    ASSERT_TRUE(confirm);
    click(confirm);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("mismatchError"))); }));
    QQuickItem *mismatch = item(QStringLiteral("mismatchError"));
    const QColor ground = groundAbove(mismatch);
    const QColor ink = mismatch->property("color").value<QColor>();
    shoot(QStringLiteral("looks_recovery_mismatch.png"));
    EXPECT_GE(contrast(ink, ground), 4.5) << ink.name().toStdString() << " on " << ground.name().toStdString();
    QTest::keyClick(s_window, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("pinInput"))); }));
    backToHome();
}

} // namespace
