// The title page of the demo's long-running series (its record is the largest the demo
// gives), pushed in a window, against a baseline of the same run: a bare
// QNetworkAccessManager fetch of the same record parsed with nlohmann, then a bare QML
// page showing the same texts and pictures through the same image item.
// Each is timed from the push to the first frame with the header, the menu and the
// suggestions painted, posters included; one check, by the parts' names, serves both. The entrance animations run on
// their own clock and are not waited for. Median of 20 warm opens; the cold first one is printed.

#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "catalogue/catalogue.h"
#include "core/images/cached_image.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "demo_service_process.h"
#include "details/title/details_page_controller.h"
#include "shell/shell_module.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

using namespace kivorel;
using bench::find;
using bench::frameAfter;
using bench::waitFor;

namespace {

const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
    function openTitle(url, id) { loader.setSource(url, { postID: id, isLoggedIn: true }) }
    function openBare(component, values) { loader.sourceComponent = component; loader.item.v = values }
}
)";

// The same texts and pictures as the title page's first screen, laid out plainly. Its
// parts carry the title page's names, so one check waits for the same things on both.
const char *kBare = R"(
import QtQuick
import Kivorel.Core
Item {
    property var v: ({})
    Item {
        objectName: "detailsCover"
        anchors.fill: parent
        visible: (v.cover || "") !== ""
        CachedImage { anchors.fill: parent; source: v.cover || "" }
    }
    Column {
        x: 32; y: 32; width: parent.width * 0.6; spacing: 14
        Text { objectName: "detailsHeading"; text: v.heading || ""; color: "white"; font.pixelSize: 30; textFormat: Text.PlainText }
        Text { text: v.faTitle || ""; color: "white"; font.pixelSize: 18; textFormat: Text.PlainText }
        Text { width: parent.width; text: v.plot || ""; color: "white"; wrapMode: Text.Wrap; maximumLineCount: 2; textFormat: Text.PlainText }
    }
    CachedImage { objectName: "detailsPoster"; x: 40; y: 120; width: 275; height: 375; radius: 16; source: v.image || "" }
    Row {
        objectName: "detailsMenu"
        y: parent.height / 1.3 + 16
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24
        Repeater { model: v.menu || []; delegate: Text { required property var modelData; text: modelData; color: "white"; textFormat: Text.PlainText } }
    }
    ListView {
        objectName: "suggestionsRow"
        y: parent.height / 1.3 + 90
        width: parent.width; height: 380
        orientation: ListView.Horizontal; layoutDirection: Qt.RightToLeft; spacing: 16
        model: v.posters || []
        delegate: CachedImage { required property var modelData; width: 200; height: 260; radius: 16; source: modelData }
    }
}
)";

// Pictures under `root` that are painted.
int paintedPictures(QQuickItem *root)
{
    if (!root)
        return 0;
    int n = 0;
    if (auto *img = qobject_cast<CachedImage *>(root); img && img->isVisible() && img->status() == CachedImage::Ready)
        ++n;
    for (QQuickItem *child : root->childItems())
        n += paintedPictures(child);
    return n;
}

int texts(QQuickItem *root)
{
    if (!root)
        return 0;
    int n = root->inherits("QQuickText") && !root->property("text").toString().isEmpty();
    for (QQuickItem *child : root->childItems())
        n += texts(child);
    return n;
}

// What the first screen must show, read once from the record.
struct FirstScreen {
    bool cover = false;
    int menuItems = 0;
    int suggestions = 0;
};

// The same test for the title page and the bare page: the heading's text, every menu
// label, the cover (when the title has one), the poster and every suggestion's poster
// painted. Entrance animations are not waited for.
bool firstScreenReady(QQuickItem *page, const FirstScreen &want)
{
    if (!page)
        return false;
    QQuickItem *heading = find(page, QStringLiteral("detailsHeading"));
    if (!heading || heading->property("text").toString().isEmpty())
        return false;
    if (texts(find(page, QStringLiteral("detailsMenu"))) < want.menuItems)
        return false;
    if (want.cover && paintedPictures(find(page, QStringLiteral("detailsCover"))) < 1)
        return false;
    return paintedPictures(find(page, QStringLiteral("detailsPoster"))) >= 1
           && paintedPictures(find(page, QStringLiteral("suggestionsRow"))) >= want.suggestions;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    bench::prepareEnvironment(dir);
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!bench::startSignedInAgainstDemo(dir, demo))
        return 1;

    const QString postID = QString::number(demo::catalogue::longRunningSeries().postId);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    QQmlComponent bare(&engine);
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/BareTitle.qml")));
    if (bare.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.errorString()));
        return 1;
    }
    const auto clear = [&] {
        loader->setProperty("sourceComponent", QVariant());
        loader->setProperty("source", QUrl());
        // Outside an event loop's exec() deleteLater() waits for ever: the page is deleted
        // here, so its record's member goes with it and the next open fetches afresh.
        waitFor([] { return false; }, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitFor([] { return false; }, 150);
    };

    // The record, once and outside any timing: what the first screen of either page shows.
    QNetworkAccessManager nam;
    const QUrl single(demo.baseUrl() + QStringLiteral("single?post_id=") + postID
                      + QStringLiteral("&token=bench&user_id=42"));
    // The menu as the title page builds it: collection and users' lists only with content.
    const auto menuOf = [](const nlohmann::json &j) {
        QStringList menu{"پیشنهادی", "باکس دانلود", "اطلاعات بیشتر"};
        if (j.contains("collection") && !j["collection"].value("title", std::string()).empty())
            menu << "کالکشن";
        if (j.contains("lists") && !j["lists"].empty())
            menu << "لیست های کاربران";
        menu << "نظرات"
             << "سوالات متداول";
        return menu;
    };
    FirstScreen want;
    {
        QNetworkReply *reply = nam.get(QNetworkRequest(single));
        waitFor([reply] { return reply->isFinished(); });
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        const auto j = nlohmann::json::parse(body.constData(), body.constData() + body.size());
        want.cover = !j.value("cover", std::string()).empty();
        want.menuItems = int(menuOf(j).size());
        want.suggestions = int(std::min<std::size_t>(7, j["suggestions"]["items"].size()));
        if (want.suggestions < 7) {
            std::fprintf(stderr, "the long-running series has %d suggestions, not 7 or more\n", want.suggestions);
            return 1;
        }
    }
    const auto loaded = [&] { return loader->property("item").value<QQuickItem *>(); };

    // The title page.
    const QUrl page(QStringLiteral("qrc:/Kivorel/Details/title/qml/DetailsPage.qml"));
    const auto openPage = [&] {
        clear();
        return frameAfter(
            window.get(),
            [&] {
                QMetaObject::invokeMethod(window.get(), "openTitle", Q_ARG(QVariant, page), Q_ARG(QVariant, postID));
            },
            [&] { return firstScreenReady(loaded(), want); });
    };

    // The baseline: the same record fetched bare and parsed, then the same texts and pictures.
    const auto openBare = [&] {
        clear();
        return frameAfter(
            window.get(),
            [&] {
                QNetworkReply *reply = nam.get(QNetworkRequest(single));
                QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                    reply->deleteLater();
                    const QByteArray body = reply->readAll();
                    const auto j = nlohmann::json::parse(body.constData(), body.constData() + body.size());
                    QVariantList posters;
                    for (const auto &it : j["suggestions"]["items"]) {
                        if (posters.size() == 7)
                            break;
                        posters.push_back(QString::fromStdString(it["image"].get<std::string>()));
                    }
                    const QVariantMap values{{"heading",
                                              QString::fromStdString(j["title"].get<std::string>() + " "
                                                                     + j["release"][0]["name"].get<std::string>())},
                                             {"faTitle", QString::fromStdString(j["fa_title"].get<std::string>())},
                                             {"plot", QString::fromStdString(j["plot"].get<std::string>())},
                                             {"image", QString::fromStdString(j["image"].get<std::string>())},
                                             {"cover", QString::fromStdString(j.value("cover", std::string()))},
                                             {"menu", menuOf(j)},
                                             {"posters", posters}};
                    QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bare)),
                                              Q_ARG(QVariant, values));
                });
            },
            [&] { return firstScreenReady(loaded(), want); });
    };

    demo.reset();
    const double coldPage = openPage();
    const double coldBare = openBare();
    std::vector<double> pageMs, bareMs;
    for (int i = 0; i < 20; ++i) {
        pageMs.push_back(openPage());
        bareMs.push_back(openBare());
    }
    // Every open fetched the record afresh, the title page's as the bare one's.
    int singles = 0;
    for (const auto &r : demo.requests())
        singles += r["path"] == "single";
    std::printf("record requests: %d for 21 opens of each page\n", singles);
    if (singles != 42) {
        std::fprintf(stderr, "the title page did not fetch its record on every open\n");
        return 1;
    }
    std::printf("cold: title page %.1f ms, bare fetch and page %.1f ms\n", coldPage, coldBare);
    std::printf("warm median of 20: title page %.1f ms, bare fetch and page %.1f ms to header, menu and "
                "suggestions painted (entrance animations not waited for)\n",
                bench::median(pageMs), bench::median(bareMs));
    bench::printSpread("title_page_first_paint_vs_bare", bench::side("page", pageMs, "ms"),
                       bench::side("bare", bareMs, "ms"));
    bench::printFigure("title_page_first_paint_vs_bare", bench::median(pageMs) / bench::median(bareMs), 1.5);
    return 0;
}
