#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace kivorel {

// Named navigation of the application view. C++ logic and QML call pushNamed,
// replaceNamed and pop; the route table checks the arguments, and the view
// (AppRoot's StackView) carries the request out. `routes` mirrors the stack by name.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routesChanged)
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)

public:
    static Navigator &instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    // Each returns false (and logs why) when the route table refuses the arguments.
    Q_INVOKABLE bool pushNamed(const QString &name, const QVariant &arguments = {});
    // Pops the current route and pushes the named one.
    Q_INVOKABLE bool replaceNamed(const QString &name, const QVariant &arguments = {});
    Q_INVOKABLE void pop();
    // A new view tree starts with an empty stack (called by AppRoot as it is built).
    Q_INVOKABLE void resetStack();

    QString currentRoute() const { return m_routes.isEmpty() ? QString() : m_routes.last(); }
    QStringList routes() const { return m_routes; }

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties, bool replace);
    void popRequested();
    void routesChanged();

private:
    explicit Navigator(QObject *parent = nullptr) : QObject(parent) { }
    bool go(const QString &name, const QVariant &arguments, bool replace);

    QStringList m_routes;
};

} // namespace kivorel
