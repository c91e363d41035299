/*
 * Routes event delivery through one try block, so the catch here is the last stop for an exception
 * before it would unwind into Qt's event loop.
 */
#include "core/app/kivorel_application.h"

#include "core/app/error_hooks.h"
#include "core/log/app_logger.h"

namespace kivorel {

KivorelApplication::KivorelApplication(int &argc, char **argv) : QGuiApplication(argc, argv) { }

bool KivorelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        logUncaught(std::current_exception(), QStringLiteral("event handler"));
        AppLogger::instance().log(QStringLiteral("[main] Platform-level error caught and handled"));
        return false;
    }
}

} // namespace kivorel
