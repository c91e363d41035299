#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kivorel::pages {

// What a page argument holds. The route table checks values against it:
//   Text -> QString; Truth -> bool; Whole -> an integral number; List -> QVariantList;
//   ListOfLists -> a list of QVariantLists; Detail -> a title record; Plan -> a plan;
//   GatewayList -> a list of gateways.
enum class ArgKind { Text, Truth, Whole, List, ListOfLists, Detail, Plan, GatewayList };

struct PageArg {
    PageArg(const char *k, ArgKind t, bool none = false, QVariant def = {}, bool given = true)
        : key(QLatin1String(k)), kind(t), orNone(none), fallback(std::move(def)), givenToPage(given) {}
    QString key;
    ArgKind kind;
    bool orNone;       // none is a valid value
    QVariant fallback; // used when absent (invalid: no default)
    bool givenToPage;
};

// One page as its library registers it: the route name, the QML file of its own
// module (empty while the page is not built: the plain route page stands in),
// whether its arguments come as a map and which, and whether it needs a session
// (the shell then opens the sign-in page for a guest, and gives the page
// "isLoggedIn" when it takes one).
struct PageEntry {
    QString route;
    QUrl page;
    bool takesMap = false;
    std::vector<PageArg> args;
    bool needsSession = false;
    // Opened on the shell's screen stack only: the route table does not know it.
    bool screenOnly = false;
};

// Every page the application can open, by route name. Page libraries add theirs once
// at install; the shell adds its own and a stand-in row for each route whose page is
// not built yet, so the route table and the screen stack read one list.
class PageRegistry {
public:
    static PageRegistry &instance();

    // Adds the entry, replacing one of the same route; a stand-in (no page) never
    // replaces a built page.
    void add(PageEntry entry);
    const PageEntry *find(const QString &route) const;
    // Route names in the order they were first added.
    QStringList routes() const;

    // The page a route opens: its file when built in, else the plain route page.
    QUrl pageFor(const QString &route) const;
    bool built(const QString &route) const;

    static bool fileExists(const QUrl &page);
    // The stand-in that shows a route's name.
    static QUrl plainPage();

private:
    std::vector<PageEntry> m_entries;
};

// What pages ask of the shell's route stack; the shell fills it in at install.
struct Navigation {
    std::function<void()> pop;
    // Pushes a named route of the window's stack; false when the route table refuses it.
    std::function<bool(const QString &name, const QVariant &arguments)> push;
    // Replaces the current route with a named one; false when the route table refuses it.
    std::function<bool(const QString &name, const QVariant &arguments)> replace;
    static Navigation &instance();
};

// QML face for pages: closes the current route the way it was opened.
class Pages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Pages *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void pop();
    // The page of a route, for a page that shows another library's page inside it.
    Q_INVOKABLE QUrl pageFor(const QString &route) const { return PageRegistry::instance().pageFor(route); }

private:
    using QObject::QObject;
};

} // namespace kivorel::pages
