/*
 * Holds the application object that drives each build of the view tree. build() sets the locale,
 * raises the generation and emits rebuildRequested; the loader of the tree answers through
 * reportBuilt() or reportBuildFailed(). restart() takes the same path with a pending flag set, and
 * the next reportBuilt() clears the flag and runs the restart listeners.
 */
#include "core/app/velmorin_app.h"

#include "core/l10n/app_localizations.h"
#include "core/log/app_logger.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

#include <stdexcept>

namespace kivorel {

VelmorinApp::VelmorinApp(QObject *parent) : QObject(parent) { }

VelmorinApp &VelmorinApp::instance()
{
    static VelmorinApp *app = new VelmorinApp; // survives every rebuild of the tree
    return *app;
}

VelmorinApp *VelmorinApp::create(QQmlEngine *, QJSEngine *)
{
    auto *app = &instance();
    // The engine would otherwise own the returned singleton and delete it with itself, while
    // instance() still hands it out.
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    return app;
}

QString VelmorinApp::applyLocale(const QString &preferred)
{
    const QString chosen = AppLocalizations::resolveLocale(preferred);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    return chosen;
}

void VelmorinApp::build()
{
    auto &log = AppLogger::instance();
    log.log(QStringLiteral("[VelmorinApp] build() called"));
    const QString locale = applyLocale(QLocale::system().name());
    log.log(QStringLiteral("[VelmorinApp] Creating application view (locale %1, right to left)").arg(locale));
    ++m_generation;
    emit rebuildRequested();
}

void VelmorinApp::restart()
{
    auto &app = instance();
    if (!app.hasBuilt())
        throw std::logic_error("VelmorinApp.restart() called before the first build");
    app.m_restartPending = true;
    app.build();
}

void VelmorinApp::reportBuilt()
{
    emit built();
    if (!m_restartPending)
        return;
    // Cleared before the listeners run, so a restart() called from one of them sets it afresh for
    // the next build.
    m_restartPending = false;
    for (const auto &listener : m_restartListeners)
        listener();
}

void VelmorinApp::reportBuildFailed(const QString &error)
{
    auto &log = AppLogger::instance();
    log.logError(error);
    log.log(QStringLiteral("[VelmorinApp] build() failed (see error above)"));
}

} // namespace kivorel
