/*
 * Prepares the process for rendering, loads the root QML window and gives it its frame, colour and
 * size limits. prepareProcess has to run first, then createWindow, whose result goes to
 * setUpWindow. That result is null when loading yields no window, and setUpWindow uses its
 * argument unchecked, so the caller must stop there.
 */
#include "shell/app/startup.h"

#include "core/log/app_logger.h"
#include "core/platform/window_manager.h"
#include "core/style/style_constants.h"
#include "core/ui/busy_overlay.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <clocale>

namespace kivorel::startup {

void prepareProcess()
{
    // Qt takes the graphics API only before the first Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    std::setlocale(LC_NUMERIC, "C");
}

QQuickWindow *createWindow(QQmlApplicationEngine &engine)
{
    // Qt resets LC_NUMERIC when the application object is made; libmpv needs "C".
    std::setlocale(LC_NUMERIC, "C");
    StyleConstants::loadFonts();
    // Connected before the load below, so that errors from loading the root window are logged too.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            AppLogger::instance().logError(error.toString());
    });
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Kivorel/Shell/app/qml/RootWindow.qml")));
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void setUpWindow(QQuickWindow *window)
{
    // Not every window manager honours the size hints: undo any shrink below them.
    auto keepMinimum = [window] {
        const QSize size = window->size();
        // Takes the larger value per dimension: with a minimum of 1266x712, a window at 1200x800
        // goes back to 1266x800.
        const QSize bounded = size.expandedTo(window->minimumSize());
        if (bounded != size && !(window->windowStates() & (Qt::WindowMinimized | Qt::WindowFullScreen)))
            window->resize(bounded);
    };
    // Queued, so the resize runs after the current geometry change is finished. The signal it
    // causes finds the size within bounds and ends the cycle.
    QObject::connect(window, &QWindow::widthChanged, window, keepMinimum, Qt::QueuedConnection);
    QObject::connect(window, &QWindow::heightChanged, window, keepMinimum, Qt::QueuedConnection);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setColor(StyleConstants::dark());
    WindowManager::placeOnScreen(window, kInitialSize, kMinimumSize);
}

void configLoading() { BusyOverlay::instance().configure(45, 10); }

} // namespace kivorel::startup
