// The in-player panel's record handed to the play page until the caption view is laid
// out in the new size, colour and background, against setting the same three caption
// options on a libmpv core and receiving their three change events.

#include "bench_support.h"
#include "playback/play/play_page_state.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <mpv/client.h>

#include <chrono>
#include <cstdio>
#include <vector>

// These static QML modules register only through the import macros; without them the `import
// Kivorel.Playback` inside pageRun would not resolve.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChanges = 200;

// Sizes and colours are picked with i % 5 and backgrounds with i % 3, so from one change to the
// next all three values differ, and a combination returns only after 15 changes.
const char *const kSizes[] = {"10.86", "18.1", "28.96", "45.0", "65.0"};
const char *const kColors[] = {"#ffffff", "#FFFF00", "#00FFFF", "#00FF00", "#000000"};
const char *const kBackgrounds[] = {"none", "rgba(0,0,0,0.5)", "#000"};

// The floating-point count keeps fractions: 1500 ns gives 1.5.
double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The three options set on a core, until their three change events came.
std::vector<double> libmpvRun()
{
    // The null outputs need neither a window nor a sound device, and idle keeps the core running
    // with no file loaded.
    mpv_handle *mpv = mpv_create();
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "idle", "yes");
    mpv_initialize(mpv);
    // The numbers 1 to 3 come back as reply_userdata, which is how the timed loop tells the
    // properties apart.
    mpv_observe_property(mpv, 1, "sub-font-size", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv, 2, "sub-color", MPV_FORMAT_STRING);
    mpv_observe_property(mpv, 3, "sub-back-color", MPV_FORMAT_STRING);
    // The first reports of the observed values.
    for (int seen = 0; seen < 3;) {
        // Taking the initial reports here keeps them from being counted as answers to the first
        // change. A second without any event ends the wait.
        mpv_event *e = mpv_wait_event(mpv, 1);
        if (e->event_id == MPV_EVENT_PROPERTY_CHANGE)
            ++seen;
        if (e->event_id == MPV_EVENT_NONE)
            break;
    }
    // mpv reads eight digits as alpha first, so these match kBackgrounds index by index: clear,
    // half transparent (0x80) and opaque black.
    const char *const mpvBacks[] = {"#00000000", "#80000000", "#FF000000"};
    std::vector<double> out;
    for (int i = 0; i < kChanges; ++i) {
        // Runs through 20, 30, 40, 50 and 60; i = 7 gives 20 + 2 * 10 = 40.
        const double size = 20 + i % 5 * 10;
        const std::string color = kColors[i % 5];
        const char *back = mpvBacks[i % 3];
        const auto t0 = Clock::now();
        // The asynchronous call also queues a reply event of its own, which the loop below passes
        // over by its event_id.
        mpv_set_property_async(mpv, 0, "sub-font-size", MPV_FORMAT_DOUBLE, const_cast<double *>(&size));
        mpv_set_property_string(mpv, "sub-color", color.c_str());
        mpv_set_property_string(mpv, "sub-back-color", back);
        int seen = 0;
        // Indexed by reply_userdata, with slot 0 unused. A property reported twice counts once,
        // and the range test keeps other ids from indexing past the array.
        bool got[4] = {};
        while (seen < 3) {
            mpv_event *e = mpv_wait_event(mpv, 1);
            if (e->event_id == MPV_EVENT_NONE)
                break;
            if (e->event_id == MPV_EVENT_PROPERTY_CHANGE && e->reply_userdata >= 1 && e->reply_userdata <= 3
                && !got[e->reply_userdata]) {
                got[e->reply_userdata] = true;
                ++seen;
            }
        }
        out.push_back(micros(Clock::now() - t0));
    }
    mpv_terminate_destroy(mpv);
    return out;
}

std::vector<double> pageRun(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Kivorel.Playback
Item {
    width: 1280; height: 720
    property alias state: pageState
    PlayPageState { id: pageState }
    CustomClosedCaption {
        objectName: "caption"
        anchors.fill: parent
        text: "زیرنویس آزمایشی برای اندازه گیری"
        fontSize: pageState.captions.fontSize
        textColor: pageState.captions.color
        background: pageState.captions.background
    }
})",
                      QUrl(QStringLiteral("qrc:/bench_player_settings.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    auto *state = root->property("state").value<kivorel::PlayPageState *>();
    auto *item = qobject_cast<QQuickItem *>(root);
    QQuickItem *label = nullptr;
    QQuickItem *box = nullptr;
    // The search goes through all descendants, since both items lie inside the caption component.
    // The pointers belong to root's tree and die with it.
    for (QQuickItem *c : item->findChildren<QQuickItem *>()) {
        if (c->objectName() == QLatin1String("captionLabel"))
            label = c;
        if (c->objectName() == QLatin1String("captionBox"))
            box = c;
    }
    std::vector<double> out;
    double sink = 0;
    for (int i = 0; i < kChanges; ++i) {
        // Starting from the page's own arguments leaves the other settings in the record as they
        // were; only the three caption entries are replaced. Building the record and opening the
        // overlay stay outside the timed span.
        QVariantMap record = state->panelArguments();
        record.insert(QStringLiteral("sizeSubtitle"), QString::fromLatin1(kSizes[i % 5]));
        record.insert(QStringLiteral("colorSubtitle"), QString::fromLatin1(kColors[i % 5]));
        record.insert(QStringLiteral("bgSubtitle"), QString::fromLatin1(kBackgrounds[i % 3]));
        state->openSettingsOverlay();
        const auto t0 = Clock::now();
        state->closeSettingsOverlay(record);
        // Laid out: the text measured in its new size and the box sized around it.
        sink += label->implicitWidth() + label->implicitHeight() + box->width() + box->height();
        const QColor back = box->property("color").value<QColor>();
        out.push_back(micros(Clock::now() - t0));
        // Compared after the clock has stopped. A mismatch is only reported; its time stays in the
        // results.
        if (back != state->captions()->background()
            || label->property("color").value<QColor>() != state->captions()->color())
            std::fprintf(stderr, "the caption view did not follow change %d\n", i);
    }
    // Using the sum gives the size reads above a visible purpose, so they cannot be dropped as
    // unused.
    if (sink < 0)
        std::puts("");
    delete root;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Has to follow the QGuiApplication constructor, which may set the locale from the
    // environment, and come before mpv_create, which refuses a non-C numeric locale.
    std::setlocale(LC_NUMERIC, "C"); // libmpv needs it
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Warm both paths once.
    pageRun(engine);
    libmpvRun();
    const std::vector<double> page = pageRun(engine);
    const std::vector<double> mpv = libmpvRun();
    const double pageMedian = kivorel::bench::median(page);
    const double mpvMedian = kivorel::bench::median(mpv);
    std::printf("page: median %.1f us over %zu changes\n", pageMedian, page.size());
    std::printf("libmpv: median %.1f us over %zu changes\n", mpvMedian, mpv.size());
    // pageRun returns an empty list when its QML fails to build; the median test keeps the
    // division below from having a zero divisor.
    if (page.empty() || mpv.empty() || mpvMedian <= 0)
        return 1;
    kivorel::bench::printSpread("player_settings_apply_ratio", kivorel::bench::side("page", page, "us"),
                                kivorel::bench::side("libmpv", mpv, "us"));
    // A ratio under 1 means the page applied its change faster than libmpv reported its own.
    kivorel::bench::printFigure("player_settings_apply_ratio", pageMedian / mpvMedian, 2);
    return 0;
}
