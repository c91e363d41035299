// The inline search panel, and the shell with its categories menu over the home
// screen, on screen under Xvfb over the demo service; screenshots go to
// build/screenshots/.
#include "await_task.h"
#include "shell_module.h"
#include "demo_service_process.h"
#include "images/cached_image.h"
#include "models/search_globals.h"
#include "platform/window_manager.h"
#include "repositories/splash/app_init_provider.h"
#include "repositories/user/user_detail_provider.h"
#include "categories/categories_menu.h"
#include "search/inline_search.h"
#include "state/screens.h"
#include "storage/jwt_token_helper.h"
#include "storage/local_storage_core.h"
#include "storage/session_vault.h"
#include "style/style_constants.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

const char *kScene = R"(
import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Shell

Window {
    width: 1366; height: 768; visible: true
    color: "#010102"
    property alias search: search
    InlineSearch { id: search }
    Rectangle {
        id: topBar
        width: parent.width; height: 80; color: "#0C0F14"
        Loader {
            anchors.centerIn: parent
            source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPill.qml"
            onLoaded: item.search = search
        }
    }
    Item {
        id: contentArea
        anchors.top: topBar.bottom; anchors.bottom: parent.bottom; width: parent.width
        Text {
            anchors.centerIn: parent
            text: "صفحه اصلی"
            color: "#444"; font.pixelSize: 48
        }
        Loader {
            anchors.fill: parent
            source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPanel.qml"
            onLoaded: item.search = search
        }
    }
}
)";

class CatalogueScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_demo = new test::DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
        LocalStorageCore::setFilePath(s_dir->filePath(QStringLiteral("preferences.ini")));
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
        test::awaitTask(SessionVault::instance().load()).get();
        LocalStorageCore().save(LocalStorageCore::kAppUrl, s_demo->baseUrl().toStdString());
        qputenv("XDG_CACHE_HOME", s_dir->filePath(QStringLiteral("cache")).toUtf8());
        StyleConstants::loadFonts();
        shell::install();
        s_engine = new QQmlApplicationEngine;
        s_engine->addImportPath(QStringLiteral("qrc:/"));
        s_engine->loadData(kScene);
        ASSERT_FALSE(s_engine->rootObjects().isEmpty());
        s_window = qobject_cast<QQuickWindow *>(s_engine->rootObjects().first());
        ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        delete s_demo;
        SessionVault::instance().resetForTests();
        delete s_dir;
    }
    static void shoot(const QString &name) { shoot(*s_window, name); }
    static void shoot(QQuickWindow &window, const QString &name)
    {
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(window.grabWindow().save(dir + QLatin1Char('/') + name));
    }
    static int readyPosters(QQuickItem *item)
    {
        int n = 0;
        if (auto *img = qobject_cast<CachedImage *>(item); img && img->isVisible())
            n += img->status() == CachedImage::Ready;
        for (auto *child : item->childItems())
            n += readyPosters(child);
        return n;
    }
    template<class T>
    static T *prop(const char *name) { return s_window->property(name).value<T *>(); }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline test::DemoServiceProcess *s_demo = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

TEST_F(CatalogueScreens, APersianQueryShowsThreePosterCards)
{
    auto *search = prop<shell::InlineSearch>("search");
    ASSERT_NE(search, nullptr);
    search->openSearch();
    search->setText(QStringLiteral("شب"));
    ASSERT_TRUE(test::waitUntil([&] { return search->panelVisible() && !search->searching(); }, 10s));
    EXPECT_EQ(search->cards().size(), 3);
    for (const auto &c : search->cards())
        EXPECT_TRUE(c.toMap()["title"].toString().contains(QStringLiteral("شب")));
    // Every poster arrives through the cache.
    EXPECT_TRUE(test::waitUntil([] { return readyPosters(s_window->contentItem()) == 3; }, 10s));
    test::spin(300ms);
    shoot(QStringLiteral("inline_search_panel.png"));
    search->close();
}

TEST_F(CatalogueScreens, TheShellOpensTheCategoriesMenuOverTheHomeScreen)
{
    (void)&kivorelUserDetailDataProvider; // registered by name for the user box
    const QString token = QStringLiteral("tok-categories");
    ASSERT_TRUE(test::awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
    LocalStorageCore().save(LocalStorageCore::kUserId, 42);
    ASSERT_TRUE(s_demo->addSession(token, 42));
    // The splash screen has loaded the home payload before the shell shows.
    auto &container = state::ProviderContainer::instance();
    container.invalidate(kivorelSplashDataProvider);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(kivorelSplashDataProvider).hasValue(); }));

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    WindowManager::instance().setWindow(&view);
    view.setSource(QUrl(QStringLiteral("qrc:/Kivorel/Shell/landing/qml/LandingPage.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto item = [&](const QString &name) { return test::findItem(view.rootObject(), name); };
    const auto click = [&](const QString &name) {
        QQuickItem *it = item(name);
        ASSERT_TRUE(it && it->isVisible()) << name.toStdString();
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint());
    };
    const auto topRoute = [] {
        return state::ProviderContainer::instance().read(screensProvider)->state().back().arguments.value("routeName");
    };
    ASSERT_TRUE(test::waitUntil([&] { return item("topBar") && item("topBar")->isVisible(); }));

    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") && item("categoriesPanel")->isVisible(); }));
    // The panel stands at the top right of the content area, its entries in payload order.
    QQuickItem *content = item("contentArea");
    const QRectF area = content->mapRectToScene(content->boundingRect());
    const QRectF panel = item("categoriesPanel")->mapRectToScene(item("categoriesPanel")->boundingRect());
    EXPECT_DOUBLE_EQ(panel.right(), area.right() - 16);
    EXPECT_DOUBLE_EQ(panel.top(), area.top() + 16);
    ASSERT_NE(item("categoryEntry-11"), nullptr);
    EXPECT_GT(item("categoryEntry-0")->mapToScene({0, 0}).x(), item("categoryEntry-1")->mapToScene({0, 0}).x())
        << "the first entry at the reading edge";
    test::spin(300ms);
    shoot(view, QStringLiteral("categories.png"));

    click("categoryKind-2");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryGenres") != nullptr; }));
    EXPECT_EQ(item("categoryGenres")->property("columns").toInt(), StyleConstants::calculateItemsCount(1366));
    EXPECT_DOUBLE_EQ(item("categoryGenres")->width(), 1366 / 1.5);
    EXPECT_EQ(item("categoryGenres")->property("series").toBool(), false);
    test::spin(200ms);
    shoot(view, QStringLiteral("categories_film_genres.png"));

    // A click beside the panel closes it; reopened it shows the film genres again.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(area.left()) + 20, int(area.bottom()) - 20));
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));
    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryGenres") != nullptr; }));
    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));

    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") != nullptr; }));
    click("categoryKind-0");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryEntry-5") != nullptr; }));
    click("categoryEntry-5"); // "suggested"
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));
    EXPECT_EQ(topRoute(), "/query");
    EXPECT_EQ(globalSearchOrder, "7");
    EXPECT_EQ(globalSuggestions, "1");
    EXPECT_EQ(globalOnlinePlay, "1");
    resetSearchGlobals();

    // The side bar open with the signed-in user's name.
    click("sideBarToggle");
    QQuickItem *side = item("sideBar");
    ASSERT_TRUE(test::waitUntil([&] { return qFuzzyCompare(side->width(), 200.0); }, 3s));
    ASSERT_TRUE(test::waitUntil([&] {
        auto *name = item("userBoxName");
        return name && name->isVisible() && !name->property("text").toString().isEmpty();
    }));
    click("backButton");
    test::spin(400ms);
    shoot(view, QStringLiteral("sidebar.png"));
    click("sideBarToggle");

    WindowManager::instance().setWindow(nullptr);
    SessionVault::instance().resetForTests();
}
} // namespace

namespace {

TEST_F(CatalogueScreens, CodeSheetsAndTextFieldsLoad)
{
    for (const char *url : {"qrc:/Kivorel/Core/ui/qml/VerifyCode.qml", "qrc:/Kivorel/Core/ui/qml/VerifyEmailCode.qml",
                            "qrc:/Kivorel/Core/ui/qml/KivorelTextFields.qml", "qrc:/Kivorel/Core/ui/qml/GetCoverBadge.qml",
                            "qrc:/Kivorel/Core/ui/qml/GetSeriesCoverBadge.qml",
                            "qrc:/Kivorel/Core/ui/qml/GetSliderCoverBadge.qml"}) {
        QQmlComponent component(s_engine, QUrl(QString::fromLatin1(url)));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << url << component.errorString().toStdString();
    }
}

} // namespace
