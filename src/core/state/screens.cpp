/*
 * Turns route names into screen specs and edits the stack by building a new list for setState(). A
 * route that fails to open is reported and yields an empty spec, which addScreen() and
 * clearAllAndGoToHome() refuse, leaving the stack as it was.
 */
#include "core/state/screens.h"

#include "core/pages/page_registry.h"

namespace kivorel {

ScreenSpec ScreenSpec::route(const QString &routeName, const QVariantMap &arguments)
{
    const pages::OpenedPage opened = pages::PageRegistry::instance().open(routeName, arguments, pages::Stack::Screen);
    if (!opened.ok()) {
        pages::reportFailure(QStringLiteral("Opening the screen %1 failed: %2").arg(routeName, opened.error));
        return {};
    }
    return {opened.page, opened.properties, routeName};
}

ScreenSpec ScreenSpec::home() { return route(QStringLiteral("/home")); }

quint64 ScreensNotifier::addScreen(const ScreenSpec &spec, bool clear)
{
    if (!spec.valid())
        return 0;
    std::vector<Screen> next;
    if (!clear)
        next = state();
    next.push_back(make(spec));
    // Read before next is moved away. Ids start at 1, so 0 is free to mean that nothing was
    // pushed.
    const quint64 id = next.back().id;
    setState(std::move(next));
    return id;
}

void ScreensNotifier::removeScreen()
{
    const auto &current = state();
    if (current.empty())
        return;
    if (current.size() == 1) {
        clearAllAndGoToHome();
        return;
    }
    std::vector<Screen> next(current.begin(), current.end() - 1);
    setState(std::move(next));
}

void ScreensNotifier::clearAllAndGoToHome()
{
    const ScreenSpec home = ScreenSpec::home();
    if (home.valid())
        setState({make(home)});
}

} // namespace kivorel
