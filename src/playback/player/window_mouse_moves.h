#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace kivorel {

// Every mouse move at the window of an item, following the item to another window,
// before any item of the window can take it. Only these are the pointer's own
// movement: hover delivered again to items that change under a resting pointer
// never passes here. Only watches: the window's items still get every event.
class WindowMouseMoves : public QObject {
public:
    using Callback = std::function<void(QPointF scenePos)>;

    explicit WindowMouseMoves(Callback onMove, QObject *parent = nullptr);
    ~WindowMouseMoves() override;

    QQuickItem *item() const;
    void setItem(QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);

    Callback m_onMove;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
};

} // namespace kivorel
