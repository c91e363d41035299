// The baseline: a bare Qt Quick window showing one Persian text, started like the client.
#include "bench_support.h"

#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>

// Shows one QML window and, once a frame is swapped, prints FIRST_FRAME with the resident KiB and
// quits. The queued connection runs the handler from the event loop, and the flush sends the line
// down a pipe before exit.
int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setColor(QColor::fromRgba(0xFF010102));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &app,
        [&] {
            std::printf("FIRST_FRAME %ld\n", kivorel::bench::residentKiB());
            std::fflush(stdout);
            app.quit();
        },
        Qt::QueuedConnection);
    view.setSource(QUrl(QStringLiteral("qrc:/baseline/Baseline.qml")));
    view.show();
    return app.exec();
}
