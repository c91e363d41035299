#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

// Pages that could not be opened: an unknown name or arguments that fail their check.
// The tests fail on any warning of it.
Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace kivorel::pages {

// What a page argument holds. The registry checks values against it:
//   Text -> QString; Truth -> bool; Whole -> an integral number; List -> QVariantList;
//   ListOfLists -> a list of QVariantLists; Detail -> a title record; Plan -> a plan;
//   GatewayList -> a list of gateways. The last three are the data library's records:
//   it tells the registry how to check them (setKindCheck).
enum class ArgKind { Text, Truth, Whole, List, ListOfLists, Detail, Plan, GatewayList };

struct PageArg {
    PageArg(const char *k, ArgKind t, bool none = false, QVariant def = {}, bool given = true)
        : key(QLatin1String(k)), kind(t), orNone(none), fallback(std::move(def)), givenToPage(given)
    {
    }
    QString key;
    ArgKind kind;
    bool orNone; // none is a valid value
    QVariant fallback; // used when absent (invalid: no default)
    // False: the route's own check, not a field of the page; required on the route
    // stack only and never given to the page.
    bool givenToPage;
};

// One page as its library registers it: the route name, the QML file of its own
// module, how the window's route stack reads its arguments, the arguments with their
// kinds and defaults, and whether it needs a session (the shell then opens the
// sign-in page for a guest, and gives the page "isLoggedIn" when it takes one).
struct PageEntry {
    QString route;
    QUrl page;
    // The route stack's arguments are a map of the page's arguments; without it (and
    // without takesText) the route stack reads none.
    bool takesMap = false;
    std::vector<PageArg> args;
    bool needsSession = false;
    // Opened on the shell's screen stack only: the route table does not know it.
    bool screenOnly = false;
    // The route stack's argument is the value of the page's one argument itself, a text.
    bool takesText = false;
};

// The two stacks pages open on: the window's route stack reads arguments as the
// entry says (a map, one text, or none); the shell's screen stack always gives a map.
enum class Stack { Route, Screen };

// A page checked and ready to open: its file and its properties, or why not.
struct OpenedPage {
    QUrl page{};
    QVariantMap properties{};
    QString error{}; // empty when the page opens
    bool known = true; // false: no page of that name on that stack
    bool ok() const { return error.isEmpty(); }
};

// Every page the application can open, by route name. Each page library adds its
// own once at install; both stacks open pages only through open().
class PageRegistry {
public:
    using KindCheck = std::function<std::optional<QVariant>(const QVariant &)>;

    static PageRegistry &instance();

    // Adds the entry, replacing one of the same route.
    void add(PageEntry entry);
    const PageEntry *find(const QString &route) const;
    // Route names in the order they were first added.
    QStringList routes() const;

    // Checks the arguments as that stack gives them: every argument of the page is
    // present with its kind, or takes its default, or may be none; a key the page does
    // not take must be none. The properties hold the page's arguments, defaults applied,
    // in the form the page takes them.
    OpenedPage open(const QString &route, const QVariant &arguments, Stack stack) const;

    // How a value of a record kind is checked and handed to the page: the value the
    // page gets, or nothing when it is not of that kind.
    void setKindCheck(ArgKind kind, KindCheck check);

    static bool fileExists(const QUrl &page);

private:
    std::vector<PageEntry> m_entries;
    std::map<ArgKind, KindCheck> m_kindChecks;
};

// A page that failed to open: an error in the log file and on lcPages.
void reportFailure(const QString &text);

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
    // Another library's page shown inside a page, checked as a screen: {"url", "properties"},
    // or an empty map (and an error in the log) when it cannot open.
    Q_INVOKABLE QVariantMap page(const QString &route, const QVariantMap &arguments) const;

private:
    using QObject::QObject;
};

} // namespace kivorel::pages
