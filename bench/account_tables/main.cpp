// Two tables of the account dashboard against bare QML in the same window and run.
// 1. The title requests page with 300 requests: the list is flicked from top to bottom by
//    one animation of its contentY; mean and worst frame interval over every flick, against
//    a bare ListView of the same 300 rows of four texts.
//    Three flicks each, the two sides taking turns.
// 2. The purchase history: a click on page 2 of the number bar, timed to the frame that
//    shows the new rows, against a bare ListView filled from a bare QNetworkAccessManager
//    GET of the same page and an nlohmann parse. Median of 15 changes each, the two sides
//    taking turns in blocks.

#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "demo_service_process.h"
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
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>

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
    function openPage(url) { loader.setSource(url, {}) }
    function openBare(component) { loader.sourceComponent = component }
}
)";

// 300 rows of four texts, the requests table's cells, alternating colours.
const char *kBareRequests = R"(
import QtQuick
Item {
    property alias rows: list.model
    ListView {
        id: list
        objectName: "requestsList"
        anchors.fill: parent; anchors.topMargin: 140
        clip: true
        delegate: Rectangle {
            required property int index
            required property var modelData
            width: list.width; height: 56
            color: index % 2 === 0 ? "#010102" : "#0C0F14"
            Row {
                anchors.fill: parent; layoutDirection: Qt.RightToLeft
                Text { width: parent.width / 3; height: parent.height; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter; text: modelData[0]; color: "white"; textFormat: Text.PlainText }
                Text { width: parent.width * 2 / 9; height: parent.height; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter; text: modelData[1]; color: "white"; textFormat: Text.PlainText }
                Text { width: parent.width * 2 / 9; height: parent.height; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter; text: modelData[2]; color: "#E98308"; textFormat: Text.PlainText }
                Text { width: parent.width * 2 / 9; height: parent.height; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter; text: modelData[3]; color: "white"; textFormat: Text.PlainText }
            }
        }
    }
}
)";

// Twenty rows of six cells and a status outline, the history table's.
const char *kBareHistory = R"(
import QtQuick
Item {
    property alias rows: list.model
    ListView {
        id: list
        anchors.fill: parent; anchors.topMargin: 140; anchors.bottomMargin: 100
        clip: true; spacing: 6
        delegate: Rectangle {
            required property int index
            required property var modelData
            objectName: "transactionRow" + index
            width: list.width; height: 52; radius: 12
            color: index % 2 === 0 ? "#010102" : "#0C0F14"
            Row {
                anchors.fill: parent; layoutDirection: Qt.RightToLeft
                Text { width: parent.width / 10; text: index + 1; color: "white"; textFormat: Text.PlainText }
                Text { width: parent.width / 5; text: modelData.amount; color: "white"; textFormat: Text.PlainText }
                Text { objectName: "code"; width: parent.width * 3 / 10; text: modelData.code; color: "white"; textFormat: Text.PlainText }
                Rectangle { width: parent.width / 5; height: 28; radius: 14; color: "transparent"; border.width: 1; border.color: "#25AC2C"
                    Text { anchors.centerIn: parent; text: modelData.status_text; color: "#25AC2C"; textFormat: Text.PlainText } }
                Text { width: parent.width / 10; text: modelData.date.split(" - ")[0]; color: "white"; textFormat: Text.PlainText }
                Text { width: parent.width / 10; text: modelData.date.split(" - ").pop(); color: "white"; textFormat: Text.PlainText }
            }
        }
    }
}
)";

// Frame intervals while `list`'s contentY runs from top to bottom in `ms`.
std::vector<double> flickFrames(QQuickWindow *window, QQuickItem *list, int ms)
{
    list->setProperty("contentY", list->property("originY"));
    waitFor([] { return false; }, 200);
    const double end = list->property("contentHeight").toDouble() + list->property("originY").toDouble()
                       - list->height();
    std::vector<double> frames;
    QElapsedTimer t;
    t.start();
    double last = -1;
    // Both handlers run on the window's thread through this context; a swap still queued
    // when the flick ends dies with it instead of reaching this function's locals later.
    QObject pacer;
    QObject::connect(window, &QQuickWindow::frameSwapped, &pacer, [&] {
        const double now = double(t.nsecsElapsed()) / 1e6;
        if (last >= 0)
            frames.push_back(now - last);
        last = now;
    });
    // One step a frame, as a flick's animation moves it.
    QObject::connect(window, &QQuickWindow::frameSwapped, &pacer, [&] {
        const double done = std::min(1.0, double(t.elapsed()) / ms);
        list->setProperty("contentY", list->property("originY").toDouble() + end * done);
        if (done < 1)
            window->update();
    });
    window->update();
    waitFor([&] { return t.elapsed() > ms + 100; }, ms + 2000);
    return frames;
}

double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Through the application's input, as the pointer device's own press and release: a bare
// QMouseEvent sent to the window opens no grab for the pressed point, so its release never
// reaches the button, which stays pressed and never clicks.
void click(QQuickWindow *window, QQuickItem *it)
{
    const QPointF at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}

QString firstCode(QQuickItem *page)
{
    QQuickItem *row = find(page, QStringLiteral("transactionRow0"));
    if (!row || !row->isVisible())
        return {};
    // The code is the third text of the row, on both pages.
    std::vector<QQuickItem *> texts;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *it) {
        if (it->inherits("QQuickText"))
            texts.push_back(it);
        for (QQuickItem *child : it->childItems())
            walk(child);
    };
    walk(row);
    return texts.size() > 2 ? texts[2]->property("text").toString() : QString();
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

    // 300 requests of every kind.
    nlohmann::json items = nlohmann::json::array();
    QVariantList bareRows;
    const char *states[] = {"در انتظار بررسی", "رد شد", "قرار داده شد"};
    for (int i = 0; i < 300; ++i) {
        const std::string name = "عنوان درخواستی شماره " + std::to_string(i + 1);
        const bool added = i % 3 == 2;
        items.push_back({{"ID", std::to_string(i)},
                         {"name", name},
                         {"postID", added ? "1234500" : ""},
                         {"status_text", states[i % 3]},
                         {"message", i % 2 ? "پاسخ کارشناس" : ""}});
        bareRows.push_back(QStringList{QString::fromStdString(name),
                                       added ? QStringLiteral("لینک ارجاع") : QStringLiteral("#"),
                                       QString::fromUtf8(states[i % 3]),
                                       i % 2 ? QStringLiteral("پاسخ کارشناس") : QStringLiteral("پیغامی نیست!")});
    }
    demo.script(QStringLiteral("getRequestsv2"), 200, {{"status", true}, {"items", items}});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    const auto loaded = [&] { return loader->property("item").value<QQuickItem *>(); };
    const auto clear = [&] {
        loader->setProperty("sourceComponent", QVariant());
        loader->setProperty("source", QUrl());
        waitFor([] { return false; }, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitFor([] { return false; }, 150);
    };
    QQmlComponent bareRequests(&engine);
    bareRequests.setData(kBareRequests, QUrl(QStringLiteral("qrc:/bench/BareRequests.qml")));
    QQmlComponent bareHistory(&engine);
    bareHistory.setData(kBareHistory, QUrl(QStringLiteral("qrc:/bench/BareHistory.qml")));
    if (bareRequests.isError() || bareHistory.isError()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(bareRequests.errorString()), qPrintable(bareHistory.errorString()));
        return 1;
    }

    // 1. Flicking the requests table. The two sides take turns, so a change in the
    // machine's load falls on both; a short flick before each measured one warms the side.
    constexpr int kFlickMs = 3000;
    constexpr int kFlickTurns = 3;
    std::vector<double> pageFrames, bareFrames, pageWorst, bareWorst;
    const auto flick = [&](QQuickItem *list, std::vector<double> &frames, std::vector<double> &worsts) {
        flickFrames(window.get(), list, 800);
        const auto one = flickFrames(window.get(), list, kFlickMs);
        frames.insert(frames.end(), one.begin(), one.end());
        worsts.push_back(worst(one));
        clear();
    };
    const auto flickPage = [&]() -> bool {
        QMetaObject::invokeMethod(window.get(), "openPage",
                                  Q_ARG(QVariant,
                                        QUrl(QStringLiteral("qrc:/Kivorel/Account/requests/qml/RequestMovie.qml"))));
        QQuickItem *list = nullptr;
        if (!waitFor([&] {
                list = find(loaded(), QStringLiteral("requestsList"));
                return list && list->isVisible() && list->property("count").toInt() == 300;
            })) {
            std::fprintf(stderr, "the requests table never showed its 300 rows\n");
            return false;
        }
        flick(list, pageFrames, pageWorst);
        return true;
    };
    const auto flickBare = [&]() -> bool {
        QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bareRequests)));
        waitFor([&] { return loaded() != nullptr; });
        loaded()->setProperty("rows", bareRows);
        QQuickItem *list = find(loaded(), QStringLiteral("requestsList"));
        if (!waitFor([&] { return list->property("count").toInt() == 300; })) {
            std::fprintf(stderr, "the bare list never showed its 300 rows\n");
            return false;
        }
        flick(list, bareFrames, bareWorst);
        return true;
    };
    for (int turn = 0; turn < kFlickTurns; ++turn) {
        // Which side goes first alternates too.
        const bool ok = turn % 2 ? flickBare() && flickPage() : flickPage() && flickBare();
        if (!ok)
            return 1;
    }

    // 2. A history page change, click to rows drawn. The two sides take turns in blocks, so
    // a change in the machine's load falls on both; the first change of a block is not kept.
    constexpr int kBlocks = 3;
    constexpr int kPerBlock = 5;
    std::vector<double> pageChange, bareChange;
    QNetworkAccessManager net;
    const auto pageBlock = [&]() -> bool {
        QMetaObject::invokeMethod(window.get(), "openPage",
                                  Q_ARG(QVariant, QUrl(QStringLiteral(
                                                      "qrc:/Kivorel/Account/transactions/qml/TransactionsPage.qml"))));
        if (!waitFor([&] { return !firstCode(loaded()).isEmpty(); })) {
            std::fprintf(stderr, "the history never showed\n");
            return false;
        }
        for (int i = 0; i <= kPerBlock; ++i) {
            const int target = i % 2 ? 1 : 2;
            QQuickItem *button = find(loaded(), QStringLiteral("pageButton-") + QString::number(target));
            if (!button) {
                std::fprintf(stderr, "no page button %d\n", target);
                return false;
            }
            const QString expected = target == 1 ? QStringLiteral("KV-880000") : QStringLiteral("KV-880020");
            const double ms = bench::frameAfter(
                window.get(), [&] { click(window.get(), button); }, [&] { return firstCode(loaded()) == expected; });
            if (ms < 0) {
                std::fprintf(stderr, "the history never showed page %d\n", target);
                return false;
            }
            if (i > 0)
                pageChange.push_back(ms);
        }
        clear();
        return true;
    };
    const auto bareBlock = [&]() -> bool {
        QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bareHistory)));
        waitFor([&] { return loaded() != nullptr; });
        for (int i = 0; i <= kPerBlock; ++i) {
            const int target = i % 2 ? 1 : 2;
            const QString expected = target == 1 ? QStringLiteral("KV-880000") : QStringLiteral("KV-880020");
            QUrl url(demo.baseUrl() + QStringLiteral("getUserTransactions"));
            url.setQuery(QStringLiteral("page=%1&per_page=20&token=bench&user_id=42").arg(target));
            const double ms = bench::frameAfter(
                window.get(),
                [&] {
                    QNetworkReply *reply = net.get(QNetworkRequest(url));
                    QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                        const auto body = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
                        QVariantList rows;
                        if (body.is_object() && body.contains("results"))
                            for (const auto &r : body["results"])
                                rows.push_back(
                                    QVariantMap{{"amount", QString::fromStdString(r.value("amount", ""))},
                                                {"code", QString::fromStdString(r.value("code", ""))},
                                                {"status_text", QString::fromStdString(r.value("status_text", ""))},
                                                {"date", QString::fromStdString(r.value("date", ""))}});
                        loaded()->setProperty("rows", rows);
                        reply->deleteLater();
                    });
                },
                [&] { return firstCode(loaded()) == expected; });
            if (ms < 0) {
                std::fprintf(stderr, "the bare list never showed page %d\n", target);
                return false;
            }
            if (i > 0)
                bareChange.push_back(ms);
        }
        clear();
        return true;
    };
    for (int block = 0; block < kBlocks; ++block) {
        // Which side goes first alternates too.
        const bool ok = block % 2 ? bareBlock() && pageBlock() : pageBlock() && bareBlock();
        if (!ok)
            return 1;
    }

    const auto list = [](const std::vector<double> &v) {
        QString s;
        for (double x : v)
            s += QString::number(x, 'f', 2) + QLatin1Char(' ');
        return s.trimmed().toStdString();
    };
    std::printf("requests table, 300 rows flicked end to end in %d ms, %d flicks each, the sides in turns: page mean "
                "%.2f ms over %zu frames, worst of each flick %s ms; bare ListView mean %.2f ms over %zu frames, worst "
                "of each flick %s ms\n",
                kFlickMs, kFlickTurns, mean(pageFrames), pageFrames.size(), list(pageWorst).c_str(), mean(bareFrames),
                bareFrames.size(), list(bareWorst).c_str());
    std::printf("history page change, click to rows drawn, median of %zu each, the sides in turns: page %.1f ms, "
                "bare ListView over a bare GET %.1f ms\n",
                pageChange.size(), bench::median(pageChange), bench::median(bareChange));
    bench::printSpread("requests_flick_mean_frame_vs_bare", bench::side("page frames", pageFrames, "ms"),
                       bench::side("bare frames", bareFrames, "ms"));
    bench::printFigure("requests_flick_mean_frame_vs_bare", mean(pageFrames) / mean(bareFrames), 1.3);
    bench::printSpread("requests_flick_worst_frame_vs_bare", bench::side("page worst per turn", pageWorst, "ms"),
                       bench::side("bare worst per turn", bareWorst, "ms"));
    bench::printFigure("requests_flick_worst_frame_vs_bare", worst(pageFrames) / worst(bareFrames), 1.3);
    bench::printSpread("transactions_page_change_vs_bare", bench::side("page", pageChange, "ms"),
                       bench::side("bare", bareChange, "ms"));
    bench::printFigure("transactions_page_change_vs_bare", bench::median(pageChange) / bench::median(bareChange), 1.5);
    return 0;
}
