#include "pages/page_registry.h"

#include <QFile>
#include <QJSEngine>

#include <algorithm>

namespace kivorel::pages {

PageRegistry &PageRegistry::instance()
{
    static PageRegistry registry;
    return registry;
}

void PageRegistry::add(PageEntry entry)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const PageEntry &e) { return e.route == entry.route; });
    if (it == m_entries.end()) {
        m_entries.push_back(std::move(entry));
        return;
    }
    if (entry.page.isEmpty() && !it->page.isEmpty())
        return;
    *it = std::move(entry);
}

const PageEntry *PageRegistry::find(const QString &route) const
{
    for (const PageEntry &e : m_entries)
        if (e.route == route)
            return &e;
    return nullptr;
}

QStringList PageRegistry::routes() const
{
    QStringList names;
    for (const PageEntry &e : m_entries)
        names.append(e.route);
    return names;
}

bool PageRegistry::fileExists(const QUrl &page)
{
    if (page.scheme() != QLatin1String("qrc"))
        return false;
    return QFile::exists(QLatin1Char(':') + page.path());
}

bool PageRegistry::built(const QString &route) const
{
    const PageEntry *e = find(route);
    return e && fileExists(e->page);
}

QUrl PageRegistry::pageFor(const QString &route) const
{
    const PageEntry *e = find(route);
    return e && fileExists(e->page) ? e->page : plainPage();
}

QUrl PageRegistry::plainPage()
{
    return QUrl(QStringLiteral("qrc:/Kivorel/Core/qml/PlainRoutePage.qml"));
}

Navigation &Navigation::instance()
{
    static Navigation navigation;
    return navigation;
}

Pages *Pages::create(QQmlEngine *, QJSEngine *)
{
    return new Pages;
}

void Pages::pop()
{
    if (Navigation::instance().pop)
        Navigation::instance().pop();
}

} // namespace kivorel::pages
