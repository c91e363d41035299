#pragma once

// The whole application at 1366×768 against the demo service, signed in, with a table of
// reading-order checks on the real geometry of named items: each row is one place of a
// page, reached by the pointer, then read right to left (or, where the page says so,
// left to right). Screenshots go to build/screenshots/.

#include "catalogue/catalogue.h"
#include "core/state/screens.h"
#include "core/storage/session_vault.h"
#include "demo_app_fixture.h"
#include "demo_shell_fixture.h"
#include "reading_order.h"
#include "shell/routes/navigator.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kivorel::test {

// One check of a place. Items are named by a path of object names ("comment_0/replyButton"),
// looked up below the place's scope.
struct ReadingCheck {
    enum Kind {
        Before, // a reads before b: it stands right of it
        AtRight, // a's right edge lies within `margin` of b's right edge
        Next, // a reads before b, and b follows it within `margin`
        LeftToRight, // a stands left of b: laid out left to right on purpose
        Apart, // a and b do not overlap
        TextAtRight, // the Text a aligns its lines to its right edge
    };
    Kind kind;
    const char *a;
    const char *b = nullptr;
    qreal margin = 0;
};

struct ReadingPlace {
    const char *place;
    // The pointer's way there; runs after the previous row's, in order.
    std::function<void()> reach;
    // Where the names are looked up.
    std::function<QQuickItem *()> scope;
    std::vector<ReadingCheck> checks;
    const char *screenshot = nullptr;
};

class ReadingOrderApp : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_boot = new DemoBootstrap;
        ASSERT_TRUE(s_boot->start());
        s_docs = new QTemporaryDir;
        s_engine = new QQmlApplicationEngine;
        startAppAgainstDemo(*s_boot, *s_docs, *s_engine, s_window, QStringLiteral("tok-reading"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        s_window->resize(1366, 768);
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        delete s_docs;
        delete s_boot;
        s_engine = nullptr;
        s_docs = nullptr;
        s_boot = nullptr;
        SessionVault::instance().resetForTests();
    }

    static QQuickItem *root() { return s_window->contentItem(); }
    static QQuickItem *item(const QString &path, QQuickItem *in = nullptr)
    {
        QQuickItem *at = in ? in : root();
        for (const QString &name : path.split(QLatin1Char('/'))) {
            at = at ? findItem(at, name) : nullptr;
        }
        return at;
    }
    static bool onWindow(QQuickItem *it)
    {
        if (!it || !it->isVisible())
            return false;
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    static void click(const QString &path, const std::function<QQuickItem *()> &in = {})
    {
        const auto find = [&]() -> QQuickItem * {
            QQuickItem *it = item(path, in ? in() : nullptr);
            return onWindow(it) ? it : nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return find() != nullptr; })) << path.toStdString();
        clickResting(find);
    }
    static void shoot(const QString &name)
    {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    // The top screen of the shell's stack.
    static QQuickItem *topScreen()
    {
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
        return screens.empty() ? nullptr : item(QStringLiteral("screen-%1").arg(screens.back().id));
    }
    static QQuickItem *titlePage()
    {
        QQuickItem *screen = topScreen();
        return screen ? item(QStringLiteral("detailsPage"), screen) : nullptr;
    }
    static QQuickItem *playPage()
    {
        QQuickItem *nav = item(QStringLiteral("navigator"));
        auto *top = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
        return top && top->objectName() == QLatin1String("playPage") ? top : nullptr;
    }
    // Back to the home page by the shell's back button.
    static void backHome()
    {
        auto screens = state::ProviderContainer::instance().read(screensProvider);
        while (screens->lenghtOfScreens() > 1) {
            const int before = screens->lenghtOfScreens();
            click(QStringLiteral("backButton"));
            ASSERT_TRUE(waitUntil([&] { return screens->lenghtOfScreens() == before - 1; }));
        }
    }
    // The title at `place` in the demo catalogue, opened from the home page's first row.
    static void openTitle(std::size_t place)
    {
        backHome();
        const QString postID = QString::number(demo::catalogue::titles().at(place).postId);
        const auto card = []() -> QQuickItem * { return item(QStringLiteral("rowList-0")); };
        QQuickItem *found = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                found = nullptr;
                std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
                    for (QQuickItem *child : at->childItems()) {
                        if (found)
                            return;
                        if (child->metaObject()->indexOfProperty("filmCard") >= 0 && onWindow(child)
                            && child->property("item").toMap().value(QStringLiteral("postID")).toString() == postID)
                            found = child;
                        else
                            walk(child);
                    }
                };
                if (QQuickItem *row = card())
                    walk(row);
                return found != nullptr;
            },
            std::chrono::seconds(20)))
            << "title " << place << " on the home page's first row";
        clickResting(found);
        ASSERT_TRUE(waitUntil(
            [] {
                QQuickItem *page = titlePage();
                auto *c = page ? page->property("controller").value<QObject *>() : nullptr;
                return c && c->property("ready").toBool();
            },
            std::chrono::seconds(10)));
        settle(QStringLiteral("detailsPoster"));
    }
    // Waits until the named item has come to rest and shows whole: entrance animations done.
    static void settle(const QString &path, const std::function<QQuickItem *()> &in = {})
    {
        const auto find = [&]() -> QQuickItem * {
            QQuickItem *it = item(path, in ? in() : nullptr);
            if (!onWindow(it))
                return nullptr;
            qreal opacity = 1;
            for (QQuickItem *p = it; p; p = p->parentItem())
                opacity *= p->opacity();
            return opacity > 0.99 ? it : nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return find() != nullptr; })) << path.toStdString() << " shows";
        ASSERT_TRUE(waitStill(find, std::chrono::milliseconds(150))) << path.toStdString() << " comes to rest";
    }
    // Wheels the title page until the item shows whole inside its scroll view.
    static void scrollTo(const QString &path, const std::function<QQuickItem *()> &in = {})
    {
        QQuickItem *flick = item(QStringLiteral("detailsScroll"), titlePage());
        ASSERT_NE(flick, nullptr);
        const QPointF at = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2));
        const QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()))
                                .intersected(QRectF(0, 0, s_window->width(), s_window->height()));
        for (int i = 0; i < 60; ++i) {
            QQuickItem *it = item(path, in ? in() : nullptr);
            ASSERT_NE(it, nullptr) << path.toStdString();
            const QRectF r = windowRect(it);
            if (it->isVisible() && r.top() > view.top() && r.bottom() < view.bottom() - 10)
                break;
            wheelNotch(s_window, at, r.top() <= view.top() ? 120 : -120);
            waitStill([&] { return item(path, in ? in() : nullptr); }, std::chrono::milliseconds(60));
        }
        ASSERT_TRUE(waitStill([&] { return item(path, in ? in() : nullptr); }, std::chrono::milliseconds(200)));
    }

    static ::testing::AssertionResult check(const ReadingCheck &c, QQuickItem *scope)
    {
        QQuickItem *a = item(QString::fromLatin1(c.a), scope);
        QQuickItem *b = c.b ? item(QString::fromLatin1(c.b), scope) : nullptr;
        if (!a || (c.b && !b))
            return ::testing::AssertionFailure() << "missing " << (a ? c.b : c.a);
        const QRectF ra = windowRect(a), rb = b ? windowRect(b) : QRectF();
        switch (c.kind) {
        case ReadingCheck::Before:
            return readsBefore(a, b);
        case ReadingCheck::AtRight:
            return startsAtRight(a, b, c.margin);
        case ReadingCheck::Next: {
            if (auto before = readsBefore(a, b); !before)
                return before;
            const qreal gap = ra.left() - rb.right();
            if (gap >= -0.5 && gap <= c.margin)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << describe(b).toStdString() << " stands " << gap << " px from "
                                                 << describe(a).toStdString() << " (allowed 0.." << c.margin << ")";
        }
        case ReadingCheck::LeftToRight:
            if (ra.center().x() < rb.center().x() && ra.left() <= rb.left())
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << describe(a).toStdString() << " should stand left of " << describe(b).toStdString();
        case ReadingCheck::Apart:
            if (!ra.intersects(rb))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << describe(a).toStdString() << " overlaps " << describe(b).toStdString();
        case ReadingCheck::TextAtRight: {
            // Where the text's lines end: the item's right edge when aligned right.
            const int align = a->property("effectiveHorizontalAlignment").toInt();
            if (align == Qt::AlignRight)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << describe(a).toStdString() << " aligns its lines by " << align;
        }
        }
        return ::testing::AssertionFailure();
    }

    // Reaches every place in turn and checks it; a place that cannot be reached ends the run.
    static void run(const std::vector<ReadingPlace> &places)
    {
        for (const ReadingPlace &p : places) {
            SCOPED_TRACE(p.place);
            if (p.reach)
                p.reach();
            if (::testing::Test::HasFatalFailure())
                return;
            QQuickItem *scope = p.scope ? p.scope() : root();
            ASSERT_NE(scope, nullptr) << p.place;
            for (const ReadingCheck &c : p.checks)
                EXPECT_TRUE(check(c, scope)) << p.place;
            if (p.screenshot)
                shoot(QString::fromLatin1(p.screenshot));
        }
    }

    static inline DemoBootstrap *s_boot = nullptr;
    static inline QTemporaryDir *s_docs = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

} // namespace kivorel::test
