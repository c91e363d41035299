// The screen stack in a real window: resident memory with 1 and with 10 stacked
// screens, and the time of a push and of a pop, against the first screen alone.
// The page stacked only shows a name, so the figures are the stack's own.

#include "bench_support.h"
#include "core/state/screens.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Loads the stack view once, then drives it through the shared screensProvider object. Each of 50
// rounds times a first screen, a push onto it and a pop back, and lets the view settle after each,
// outside the timed span. Resident memory is read afterwards in the same process, with one screen
// and then with nine more. The medians are divided by that of the first screen and printed beside
// their goals; a missed goal does not change the exit code.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)

using namespace kivorel;

namespace {

// Runs the event loop until the view has drawn the current stack.
void settle(QQuickView &view)
{
    // Outside a running event loop processEvents() does not carry out deleteLater(), so pending
    // deletions are sent by hand before the frame is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool swapped = false;
    auto c = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    view.update();
    QElapsedTimer t;
    t.start();
    // A window that never swaps ends the wait after a second, and the caller is not told.
    while (!swapped && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The handler writes to a local of this function, so it must not outlive the call.
    QObject::disconnect(c);
}

// The span covers the operation, one pass of the event loop and the deferred deletions it caused,
// but not the drawing of the next frame.
template <class F>
double timedMs(QQuickView &view, F op)
{
    QElapsedTimer t;
    t.start();
    op();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    settle(view);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when the application object is built, so this has to come
    // first.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    view.setSource(QUrl(QStringLiteral("qrc:/Kivorel/Shell/landing/qml/ScreenStackView.qml")));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the stack view could not be loaded\n");
        return 1;
    }
    view.show();
    settle(view);

    auto &screens = *state::ProviderContainer::instance().read(screensProvider);
    const ScreenSpec page{QUrl(QStringLiteral("qrc:/bench/StackedPage.qml")),
                          {{QStringLiteral("routeName"), QStringLiteral("/home")}},
                          QStringLiteral("/home")};
    std::printf("page stacked: %s\n", qPrintable(page.url.toString()));

    // Baseline: the first screen alone.
    std::vector<double> first, push, pop;
    // The order matters: the push needs the first screen beneath it, and the pop takes off what
    // was just pushed.
    for (int i = 0; i < 50; ++i) {
        first.push_back(timedMs(view, [&] { screens.addScreen(page, true); }));
        push.push_back(timedMs(view, [&] { screens.addScreen(page); }));
        pop.push_back(timedMs(view, [&] { screens.removeScreen(); }));
    }
    screens.addScreen(page, true);
    settle(view);
    for (int i = 0; i < 3; ++i)
        settle(view);
    const long one = bench::residentKiB();
    for (int i = 0; i < 9; ++i)
        screens.addScreen(page);
    settle(view);
    for (int i = 0; i < 3; ++i)
        settle(view);
    const long ten = bench::residentKiB();

    const double firstMs = bench::median(first);
    const double pushMs = bench::median(push);
    const double popMs = bench::median(pop);
    std::printf("first screen %.3f ms, push %.3f ms, pop %.3f ms; resident %ld KiB with 1, %ld KiB with 10\n", firstMs,
                pushMs, popMs, one, ten);
    bench::printSpread("shell_push_to_first_ratio", bench::side("push", push, "ms"), bench::side("first", first, "ms"));
    bench::printFigure("shell_push_to_first_ratio", pushMs / firstMs, 1.5);
    bench::printSpread("shell_pop_to_first_ratio", bench::side("pop", pop, "ms"), bench::side("first", first, "ms"));
    bench::printFigure("shell_pop_to_first_ratio", popMs / firstMs, 1.0);
    bench::printSpread("shell_pop_ms", bench::side("pop", pop, "ms"));
    bench::printFigure("shell_pop_ms", popMs, 16);
    bench::printFigure("shell_resident_10_to_1_ratio", double(ten) / double(one), 1.5);
    // Nine screens were added between the readings, hence the 9: 100000 KiB growing to 109000 KiB
    // gives 1000 KiB per screen.
    bench::printFigure("shell_resident_growth_per_screen_kib", double(ten - one) / 9.0, 2048);
    return 0;
}
