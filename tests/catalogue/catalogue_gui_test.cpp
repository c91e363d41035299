// The inline search panel and the categories menu on screen under Xvfb, over the
// demo service; screenshots go to build/screenshots/.
#include "await_task.h"
#include "catalogue_module.h"
#include "demo_service_process.h"
#include "images/cached_image.h"
#include "shell/categories/categories_menu.h"
#include "shell/search/inline_search.h"
#include "storage/local_storage_core.h"
#include "storage/session_vault.h"
#include "style/style_constants.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML plugins need this reference: it makes the linker keep them and registers
// their types. Without it, an import such as Kivorel.Core in the scene has nothing to resolve to.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The two aliases make the state objects readable as window properties, which is how prop() finds
// them. Each Loader hands its state over in onLoaded, because the loaded item does not exist
// earlier. The panel and the menu fill contentArea, 768 - 80 = 688 pixels high, so they cover the
// page text declared before them but leave the top bar free.
const char *kScene = R"(
import QtQuick
import QtQuick.Window
import Kivorel.Core

Window {
    width: 1366; height: 768; visible: true
    color: "#010102"
    property alias search: search
    property alias menu: menu
    InlineSearch { id: search }
    CategoriesMenuState { id: menu }
    Rectangle {
        id: topBar
        width: parent.width; height: 80; color: "#0C0F14"
        Loader {
            anchors.right: parent.right; anchors.rightMargin: 24; anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/Kivorel/Core/shell/categories/qml/CategoriesButton.qml"
            onLoaded: item.menu = menu
        }
        Loader {
            anchors.centerIn: parent
            source: "qrc:/Kivorel/Core/shell/search/qml/InlineSearchPill.qml"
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
            source: "qrc:/Kivorel/Core/shell/search/qml/InlineSearchPanel.qml"
            onLoaded: item.search = search
        }
        Loader {
            anchors.fill: parent
            source: "qrc:/Kivorel/Core/shell/categories/qml/CategoriesMenu.qml"
            onLoaded: item.menu = menu
        }
    }
}
)";

// One service, one engine and one window serve the whole suite. Whatever a test leaves open in the
// window is still open for the next one.
class CatalogueScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_demo = new test::DemoServiceProcess;
        // The service is started before its base URL is asked for and saved further down.
        ASSERT_TRUE(s_demo->start());
        // The path is moved into the temporary directory before the first save, so the run writes
        // its preferences there.
        LocalStorageCore::setFilePath(s_dir->filePath(QStringLiteral("preferences.ini")));
        SessionVault::instance().resetForTests();
        // Switched off before load(), so that the load already runs without the keychain.
        SessionVault::instance().setKeychainEnabled(false);
        test::awaitTask(SessionVault::instance().load()).get();
        LocalStorageCore().save(LocalStorageCore::kAppUrl, s_demo->baseUrl().toStdString());
        // On Linux, Qt derives the cache location from this variable, so cache paths it resolves
        // from here on lie in the temporary directory.
        qputenv("XDG_CACHE_HOME", s_dir->filePath(QStringLiteral("cache")).toUtf8());
        StyleConstants::loadFonts();
        catalogue::install();
        s_engine = new QQmlApplicationEngine;
        // The modules lie under qrc:/Kivorel, so this path has to be known before loadData()
        // resolves the scene's imports.
        s_engine->addImportPath(QStringLiteral("qrc:/"));
        s_engine->loadData(kScene);
        // loadData() returns nothing; an empty list of root objects is the sign that the scene did
        // not load.
        ASSERT_FALSE(s_engine->rootObjects().isEmpty());
        s_window = qobject_cast<QQuickWindow *>(s_engine->rootObjects().first());
        ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    }
    static void TearDownTestSuite()
    {
        // The engine goes first because it owns the window and its items, which may still be using
        // the service. The temporary directory goes last, since its destructor removes the
        // preferences and cache files from the disk.
        delete s_engine;
        delete s_demo;
        SessionVault::instance().resetForTests();
        delete s_dir;
    }
    static void shoot(const QString &name)
    {
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        // The image format follows from the suffix in the name, and a picture from an earlier run
        // is overwritten.
        EXPECT_TRUE(s_window->grabWindow().save(dir + QLatin1Char('/') + name));
    }
    // Walks the tree of visual children depth first and adds 1 for each visible CachedImage that
    // is Ready. isVisible() also takes the parents into account, so images in a hidden panel count
    // as 0.
    static int readyPosters(QQuickItem *item)
    {
        int n = 0;
        if (auto *img = qobject_cast<CachedImage *>(item); img && img->isVisible())
            n += img->status() == CachedImage::Ready;
        for (auto *child : item->childItems())
            n += readyPosters(child);
        return n;
    }
    // Gives null when the window has no such property or it holds another type, so callers assert
    // on the pointer before using it.
    template<class T>
    static T *prop(const char *name) { return s_window->property(name).value<T *>(); }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline test::DemoServiceProcess *s_demo = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    // Not owned here: the window belongs to the engine and is gone once the engine is deleted.
    static inline QQuickWindow *s_window = nullptr;
};

TEST_F(CatalogueScreens, APersianQueryShowsThreePosterCards)
{
    auto *search = prop<shell::InlineSearch>("search");
    ASSERT_NE(search, nullptr);
    search->openSearch();
    search->setText(QStringLiteral("شب"));
    // Both conditions are needed, as a visible panel alone does not say that the query has
    // finished. The longer limit leaves room for a real round trip to the service.
    ASSERT_TRUE(test::waitUntil([&] { return search->panelVisible() && !search->searching(); }, 10s));
    EXPECT_EQ(search->cards().size(), 3);
    for (const auto &c : search->cards())
        EXPECT_TRUE(c.toMap()["title"].toString().contains(QStringLiteral("شب")));
    // Every poster arrives through the cache.
    EXPECT_TRUE(test::waitUntil([] { return readyPosters(s_window->contentItem()) == 3; }, 10s));
    test::spin(300ms);
    shoot(QStringLiteral("inline_search_panel.png"));
    // The window is shared, so a panel left open would end up in the menu's screenshots.
    search->close();
}

TEST_F(CatalogueScreens, TheCategoriesMenuOpensOverTheHomeScreen)
{
    auto *menu = prop<shell::CategoriesMenuState>("menu");
    ASSERT_NE(menu, nullptr);
    // Set by hand, so the menu's content does not depend on what the service answers. Parts with
    // and without a count are mixed to get both label forms into the picture.
    menu->setPayload(nlohmann::json::parse(R"({
        "parts": [{"name": "همه فیلم ها", "slug": "all-movie", "count": 32},
                  {"name": "سریال ها", "slug": "series", "count": 32},
                  {"name": "انیمیشن", "slug": "animation", "count": 6},
                  {"name": "مستند", "slug": "documentary"},
                  {"name": "بازیگران", "slug": "cast"},
                  {"name": "پیشنهادی", "slug": "suggested"},
                  {"name": "پخش آنلاین", "slug": "streams", "count": 51},
                  {"name": "دوبله", "slug": "dubbed", "count": 32},
                  {"name": "۲۵۰ فیلم برتر", "slug": "top250"},
                  {"name": "۲۵۰ سریال برتر", "slug": "toptv"}],
        "series_genre": [{"name": "درام", "count": 7, "taxonomy": "seriegenre"}],
        "post_genre": [{"name": "اکشن", "count": 7, "taxonomy": "genre"}]})"));
    menu->toggle();
    test::spin(300ms);
    shoot(QStringLiteral("categories_menu.png"));
    EXPECT_TRUE(menu->isOpen());
    menu->selectKind(2);
    test::spin(200ms);
    shoot(QStringLiteral("categories_menu_film_genres.png"));
}

} // namespace

namespace {

// Each component is created on its own, outside the scene, which proves that its imports and types
// resolve without a surrounding page.
TEST_F(CatalogueScreens, CodeSheetsAndTextFieldsLoad)
{
    for (const char *url : {"qrc:/Kivorel/Core/ui/qml/VerifyCode.qml", "qrc:/Kivorel/Core/ui/qml/VerifyEmailCode.qml",
                            "qrc:/Kivorel/Core/ui/qml/KivorelTextFields.qml", "qrc:/Kivorel/Core/ui/qml/GetCoverBadge.qml",
                            "qrc:/Kivorel/Core/ui/qml/GetSeriesCoverBadge.qml",
                            "qrc:/Kivorel/Core/ui/qml/GetSliderCoverBadge.qml"}) {
        QQmlComponent component(s_engine, QUrl(QString::fromLatin1(url)));
        // qrc files load synchronously, so create() can follow at once; on an error it returns
        // null and errorString() says why. The caller owns the object, and being declared after
        // the component it is destroyed first.
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << url << component.errorString().toStdString();
    }
}

} // namespace
