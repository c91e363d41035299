// The landing shell in a real window under Xvfb: driven by the mouse, then
// its layout checked on a screenshot.
#include "demo_shell_fixture.h"
#include "net_fixture.h"

#include "core/platform/window_manager.h"
#include "core/state/screens.h"
#include "core/style/style_constants.h"
#include "shell/landing/landing_controller.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Owns the view for the test body, with helpers that find items by name, read the open screens and
// sample pixels.
class ShellWindowTest : public test::NetTest {
protected:
    // Presses at the item's centre, mapped to scene coordinates because mouseClick works in window
    // coordinates. A failed assertion returns from this helper only, so the calling test runs on
    // with the failure recorded.
    void click(const char *name)
    {
        QQuickItem *item = test::findItem(m_view->rootObject(), QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    static QStringList routes()
    {
        QStringList out;
        for (const Screen &s : state::ProviderContainer::instance().read(screensProvider)->state())
            out << s.name;
        return out;
    }
    // The mask drops the alpha byte, so a pixel compares directly with a 0xRRGGBB constant.
    static QRgb rgb(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<QQuickView> m_view;
};

TEST_F(ShellWindowTest, SideBarOpensScreensPushAndPopAndTheLayoutIsRightToLeft)
{
    signIn("tok-gui", 42);
    StyleConstants::loadFonts();
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    // The root item takes the window's size, so the scene coordinates checked below run from 0 to
    // 1366 across.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(1366, 768);
    WindowManager::instance().setWindow(m_view.get());
    m_view->setSource(QUrl(QStringLiteral("qrc:/Kivorel/Shell/landing/qml/LandingPage.qml")));
    ASSERT_EQ(m_view->status(), QQuickView::Ready);
    // A fatal failure inside the helper would only leave the helper; the wrapper turns it into an
    // end of this test.
    ASSERT_NO_FATAL_FAILURE(test::mirrorAsTheRootWindow(*m_view));
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    EXPECT_EQ(routes(), QStringList{"/home"});

    QQuickItem *side = test::findItem(m_view->rootObject(), QStringLiteral("sideBar"));
    ASSERT_NE(side, nullptr);
    // 60 is the closed width and 200 the open one. Both are polled, since the width need not be
    // final when the click returns.
    ASSERT_TRUE(test::waitUntil([&] { return qFuzzyCompare(side->width(), 60.0); }, 3s));
    EXPECT_EQ(test::findItem(m_view->rootObject(), "backButton")->isVisible(), false);

    click("sideBarToggle");
    ASSERT_TRUE(test::waitUntil([&] { return qFuzzyCompare(side->width(), 200.0); }, 3s));
    ASSERT_TRUE(test::waitUntil([&] {
        auto *name = test::findItem(m_view->rootObject(), "userBoxName");
        return name && name->isVisible() && name->property("text").toString() == QStringLiteral("سارا محمدی");
    }));

    click("sideEntry-/casts");
    click("sideEntry-ArchivePage");
    EXPECT_EQ(routes(), (QStringList{"/home", "/casts", "ArchivePage"}));
    test::waitFrames(m_view.get());
    EXPECT_TRUE(test::findItem(m_view->rootObject(), "backButton")->isVisible());
    click("backButton");
    EXPECT_EQ(routes(), (QStringList{"/home", "/casts"}));
    test::waitIdle(m_view.get(), 250ms, 3s); // the page's slide, before the picture

    const QImage shot = m_view->grabWindow();
    const QString path = QDir(QStringLiteral(KIVOREL_BINARY_DIR)).filePath(QStringLiteral("shell_screenshot.png"));
    shot.save(path);
    // Pixel positions below assume one image pixel per scene unit; a scaled grab would have
    // another size and stops here.
    ASSERT_EQ(shot.size(), QSize(1366, 768));

    // The title strip runs along the top in its own colour, the page below it.
    QQuickItem *strip = test::findItem(m_view->rootObject(), "titleStrip");
    EXPECT_DOUBLE_EQ(strip->mapToScene({0, 0}).y(), 0);
    // 683 is half of 1366, so the samples above and below the strip's lower edge are taken in the
    // middle of the window.
    EXPECT_EQ(rgb(shot, 683, 4), 0x0C0F14u);
    EXPECT_EQ(rgb(shot, 683, int(strip->height()) + 2), 0x010102u);

    // The side bar stands at the right edge, its divider to its left, the content beyond.
    QQuickItem *divider = test::findItem(m_view->rootObject(), "sideDivider");
    QQuickItem *content = test::findItem(m_view->rootObject(), "contentArea");
    const QRectF sideRect = side->mapRectToScene(side->boundingRect());
    EXPECT_DOUBLE_EQ(sideRect.right(), 1366);
    EXPECT_DOUBLE_EQ(sideRect.width(), 200);
    // The bar covers x 1166 to 1366, which leaves column 1165 for a divider one pixel wide.
    EXPECT_DOUBLE_EQ(divider->mapToScene({0, 0}).x(), 1366 - 200 - 1);
    EXPECT_DOUBLE_EQ(content->mapRectToScene(content->boundingRect()).right(), 1366 - 200 - 1);
    // 1366 - 201 is 1165, the divider's own column; one pixel to either side would sample the
    // content or the bar.
    EXPECT_EQ(rgb(shot, 1366 - 201, 600), 0x303032u);

    // The window manager is a singleton that outlives this test, so its window is cleared once the
    // view is gone.
    m_view.reset();
    WindowManager::instance().setWindow(nullptr);
}

} // namespace
