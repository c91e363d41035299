// The baseline: a bare Qt Quick window showing one Persian text, started like the client.
// With --with-mpv it first loads libmpv and nothing else of the client's, to show what
// that library alone costs a bare window.
#include "bench_support.h"

#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char **argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--with-mpv") && !dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL)) {
        std::fprintf(stderr, "libmpv could not be loaded: %s\n", dlerror());
        return 1;
    }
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
