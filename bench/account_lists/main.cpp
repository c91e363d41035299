// The seen page against bare QML in the same window and run.
// 1. Paging through the watch history: 12 clicks on the page bar (pages 2 to 12, then 1),
//    each timed from the click to the frame that shows the page's 18 cards, posters
//    already cached by a first pass; against a bare GridView of the same cards fed the
//    same pages by a bare QNetworkAccessManager GET and an nlohmann parse. Medians.
// 2. Resident memory after paging there and back, against after the first page.

#include "account/seen/seen_list_controller.h"
#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "demo_service_process.h"

#include <QGuiApplication>
#include <QMouseEvent>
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
#include <cmath>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)

using namespace kivorel;
using bench::find;
using bench::waitFor;

namespace {

const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
    function openPage(url) { loader.setSource(url, { isLoggedIn: true }) }
    function openBare(component) { loader.sourceComponent = component }
}
)";

// The same cards in a plain GridView: poster, title, release, remaining text and ring.
const char *kBareGrid = R"(
import QtQuick
import Kivorel.Core
Item {
    property alias cards: grid.model
    GridView {
        id: grid
        objectName: "bareGrid"
        anchors.fill: parent; anchors.topMargin: 128; anchors.leftMargin: 32; anchors.rightMargin: 32
        cellWidth: width / 3; cellHeight: 248
        layoutDirection: Qt.RightToLeft
        cacheBuffer: 2000
        clip: true
        delegate: Item {
            required property int index
            required property var modelData
            objectName: "bareCard-" + index
            property string postID: modelData.postID
            width: grid.cellWidth - 48; height: 200
            Rectangle {
                x: 16; y: 40; width: 90; height: 134; radius: 16; clip: true; color: "#161D25"
                CachedImage { anchors.fill: parent; source: modelData.image; radius: 16 }
            }
            Column {
                x: 122; width: parent.width - 138; anchors.verticalCenter: parent.verticalCenter; spacing: 4
                Text { width: parent.width; text: modelData.title; color: "white"; textFormat: Text.PlainText; maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap }
                Text { width: parent.width; text: modelData.release; color: "#B3FFFFFF"; textFormat: Text.PlainText }
                Text { text: modelData.remaining; color: "#B3FFFFFF"; textFormat: Text.PlainText }
                Rectangle { width: 20; height: 20; radius: 10; color: "transparent"; border.width: 2.5; border.color: "#E98308" }
            }
        }
    }
}
)";

void click(QQuickWindow *window, QQuickItem *it)
{
    const QPointF at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    // Stamped and a moment apart, as a hand clicks: the page's flickable looks at both.
    static ulong stamp = 0;
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    press.setTimestamp(++stamp * 1000);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    release.setTimestamp(stamp * 1000 + 50);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// The 18 drawn cards of a page: every card made, the first one the page's first entry.
bool pageShown(QQuickItem *root, const char *prefix, const QString &firstId)
{
    QQuickItem *first = find(root, QLatin1String(prefix) + QStringLiteral("0"));
    QQuickItem *last = find(root, QLatin1String(prefix) + QStringLiteral("17"));
    return first && last && first->isVisible() && last->isVisible() && first->property("postID").toString() == firstId;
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

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    const auto loaded = [&] { return loader->property("item").value<QQuickItem *>(); };
    QQmlComponent bareGrid(&engine);
    bareGrid.setData(kBareGrid, QUrl(QStringLiteral("qrc:/bench/BareGrid.qml")));
    if (bareGrid.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bareGrid.errorString()));
        return 1;
    }

    // The first entry of every page, as the service lists them (the same for both).
    QNetworkAccessManager net;
    const auto getPage = [&](int page) {
        QUrl url(demo.baseUrl() + QStringLiteral("getViewsv2"));
        url.setQuery(QStringLiteral("page=%1&per_page=18&token=bench&user_id=42").arg(page));
        return net.get(QNetworkRequest(url));
    };
    std::vector<QString> firstIds(14);
    for (int p = 1; p <= 13; ++p) {
        QNetworkReply *reply = getPage(p);
        waitFor([reply] { return reply->isFinished(); });
        const auto body = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        const auto &id = body["results"][0]["postID"];
        firstIds[std::size_t(p)] = QString::fromStdString(id.is_string() ? id.get<std::string>() : id.dump());
        reply->deleteLater();
    }
    // Pages 2 to 12 by the next arrow, then page 1 by its button.
    std::vector<int> route;
    for (int p = 2; p <= 12; ++p)
        route.push_back(p);
    route.push_back(1);

    // 1. The seen page.
    QMetaObject::invokeMethod(window.get(), "openPage",
                              Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/Kivorel/Account/seen/qml/SeenPage.qml"))));
    if (!waitFor([&] { return loaded() && pageShown(loaded(), "seenCard-", firstIds[1]); })) {
        std::fprintf(stderr, "the seen page never showed its first page\n");
        return 1;
    }
    waitFor([] { return false; }, 1500); // the entrance and the posters
    const long afterFirst = bench::residentKiB();
    const auto pageBar = [&](int target) -> QQuickItem * {
        QQuickItem *flick = find(loaded(), QStringLiteral("seenScroll"));
        if (flick)
            flick->setProperty("contentY",
                               std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
        waitFor([] { return false; }, 30);
        return find(loaded(), target == 1 ? QStringLiteral("pageButton-1") : QStringLiteral("nextPage"));
    };
    std::vector<double> pageChange;
    for (int pass = 0; pass < 2; ++pass) {
        for (int target : route) {
            QQuickItem *button = pageBar(target);
            if (!button) {
                std::fprintf(stderr, "no page bar button for page %d\n", target);
                return 1;
            }
            const double ms = bench::frameAfter(
                window.get(), [&] { click(window.get(), button); },
                [&] { return pageShown(loaded(), "seenCard-", firstIds[std::size_t(target)]); });
            if (ms < 0) {
                const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
                auto *seen = qobject_cast<account::SeenListController *>(
                    loaded()->property("controller").value<QObject *>());
                std::fprintf(stderr, "page %d never showed (button at %.0f,%.0f visible %d; list page %d loading %d)\n",
                             target, at.x(), at.y(), int(button->isVisible()), seen ? seen->page() : -1,
                             seen ? int(seen->loading()) : -1);
                return 1;
            }
            if (pass == 1)
                pageChange.push_back(ms);
        }
    }
    waitFor([] { return false; }, 500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long afterPaging = bench::residentKiB();
    loader->setProperty("source", QUrl());
    waitFor([] { return false; }, 200);

    // 2. The bare grid over a bare GET of the same pages.
    QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bareGrid)));
    waitFor([&] { return loaded() != nullptr; });
    const auto feed = [&](int page) {
        QNetworkReply *reply = getPage(page);
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            const auto body = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
            QVariantList cards;
            if (body.is_object() && body.contains("results"))
                for (const auto &r : body["results"]) {
                    const auto text = [&r](const char *key) {
                        const auto it = r.find(key);
                        if (it == r.end() || it->is_null())
                            return QString();
                        return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
                    };
                    const double d = text("duration").toDouble(), c = text("current_time").toDouble();
                    const int left = d > 0 ? int(std::ceil(std::clamp(d - c, 0.0, d) / 60)) : 0;
                    cards.push_back(
                        QVariantMap{{"postID", text("postID")},
                                    {"title", text("title")},
                                    {"release", text("release")},
                                    {"image", text("image")},
                                    {"remaining", QString::number(left) + QStringLiteral(" دقیقه باقی مانده")}});
                }
            loaded()->setProperty("cards", cards);
            reply->deleteLater();
        });
    };
    feed(1);
    waitFor([&] { return pageShown(loaded(), "bareCard-", firstIds[1]); });
    std::vector<double> bareChange;
    for (int pass = 0; pass < 2; ++pass) {
        for (int target : route) {
            const double ms = bench::frameAfter(
                window.get(), [&] { feed(target); },
                [&] { return pageShown(loaded(), "bareCard-", firstIds[std::size_t(target)]); });
            if (pass == 1)
                bareChange.push_back(ms);
        }
    }

    std::printf("seen page, 12 page-bar clicks to 18 drawn cards, median: page %.1f ms, bare GridView over a bare "
                "GET %.1f ms\n",
                bench::median(pageChange), bench::median(bareChange));
    std::printf("resident memory: after the first page %ld KiB, after paging there and back %ld KiB\n", afterFirst,
                afterPaging);
    bench::printSpread("seen_page_change_vs_bare", bench::side("page", pageChange, "ms"),
                       bench::side("bare", bareChange, "ms"));
    bench::printFigure("seen_page_change_vs_bare", bench::median(pageChange) / bench::median(bareChange), 1.5);
    bench::printFigure("seen_paging_memory_vs_first_page", double(afterPaging) / double(afterFirst), 1.1);
    return 0;
}
