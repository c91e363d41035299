#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The window's layer for panels that lie above every page yet under the message bars
// and the busy overlay (the title page's choosers). The root view names its item; a page
// hosted without it (alone in a test view) falls back to its window's content item.
class OverlayLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)

public:
    static OverlayLayer &instance();
    static OverlayLayer *create(QQmlEngine *, QJSEngine *);

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);

signals:
    void itemChanged();

private:
    QPointer<QQuickItem> m_item;
};

} // namespace kivorel
