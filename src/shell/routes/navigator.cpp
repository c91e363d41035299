/*
 * Resolves route names to pages and asks the view to show them through signals, while m_routes
 * records the names. Pushes and replacements meet in go(), which generates the route before it
 * touches the list. Pages reach the same object through the handlers set on pages::Navigation.
 */
#include "shell/routes/navigator.h"

#include "core/pages/page_registry.h"
#include "shell/routes/route_table.h"

#include <QJSValue>

namespace kivorel {

Navigator &Navigator::instance()
{
    // The handlers are installed once, on the first call, and may hold the raw pointer because the
    // object is not deleted.
    static Navigator *navigator = [] {
        auto *n = new Navigator; // lives for the run, across view-tree restarts
        // Pages close their route through the page registry's face, which the shell answers.
        pages::Navigation::instance().pop = [n] { n->pop(); };
        pages::Navigation::instance().push = [n](const QString &name, const QVariant &arguments) {
            return n->pushNamed(name, arguments);
        };
        pages::Navigation::instance().replace = [n](const QString &name, const QVariant &arguments) {
            return n->replaceNamed(name, arguments);
        };
        return n;
    }();
    return *navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

bool Navigator::go(const QString &name, const QVariant &rawArguments, bool replace)
{
    QVariant arguments = rawArguments;
    // An object passed from QML can arrive wrapped in a QJSValue; it is unwrapped into plain
    // variant data for the route table.
    if (arguments.metaType() == QMetaType::fromType<QJSValue>())
        arguments = arguments.value<QJSValue>().toVariant();
    RouteSpec spec;
    try {
        spec = generateRoute(name, arguments);
    } catch (const std::exception &e) {
        pages::reportFailure(QStringLiteral("Navigation to %1 failed: %2").arg(name, QString::fromUtf8(e.what())));
        // Nothing was changed or signalled yet, so the current page stays.
        return false;
    }
    // The table shows UndefinitedPage for it; the name is still a fault of the caller.
    if (!spec.defined)
        pages::reportFailure(QStringLiteral("Navigation to %1 shows UndefinitedPage: no page has this name").arg(name));
    // Replacing with C turns A, B into A, C; on an empty list it simply adds C.
    if (replace && !m_routes.isEmpty())
        m_routes.removeLast();
    m_routes.append(name);
    emit pushRequested(spec.page, spec.properties, replace);
    emit routesChanged();
    // Also true for UndefinitedPage, since a page was pushed.
    return true;
}

bool Navigator::pushNamed(const QString &name, const QVariant &arguments) { return go(name, arguments, false); }

bool Navigator::replaceNamed(const QString &name, const QVariant &arguments) { return go(name, arguments, true); }

void Navigator::pop()
{
    // The bottom route stays, so a pop with one route or none does nothing.
    if (m_routes.size() <= 1)
        return;
    m_routes.removeLast();
    emit popRequested();
    emit routesChanged();
}

// Clears only the names and sends no popRequested, so the view's pages are not popped from here.
void Navigator::resetStack()
{
    m_routes.clear();
    emit routesChanged();
}

} // namespace kivorel
