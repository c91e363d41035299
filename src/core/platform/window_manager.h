#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The desktop window manager as the pages see it: one main window that can be
// minimised, restored, put in full screen, moved by dragging and closed.
class WindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool fullScreen READ isFullScreen NOTIFY stateChanged)
    Q_PROPERTY(bool minimized READ isMinimized NOTIFY stateChanged)

public:
    static WindowManager &instance();
    static WindowManager *create(QQmlEngine *, QJSEngine *);

    // Where a window of the preferred and minimum size goes in a screen's available
    // area: the preferred size where it fits, else the largest that does, centred and
    // never above or left of the area; the minimum drops to the area only when it must.
    struct Fit {
        QRect geometry;
        QSize minimum;
    };
    static Fit fit(const QRect &available, QSize preferred, QSize minimum);

    void setWindow(QWindow *window);
    // Sizes, centres and shows the window inside its screen, and keeps it inside the
    // screen it is moved to.
    static void placeOnScreen(QWindow *window, QSize preferred, QSize minimum);
    QWindow *window() const { return m_window; }

    bool isFullScreen() const;
    bool isMinimized() const;
    Q_INVOKABLE void setFullScreen(bool on);
    Q_INVOKABLE bool toggleFullScreen();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void focus();
    // Brings the window to the front: restored when minimised, then focused.
    Q_INVOKABLE void bringToFront();
    // Lets the window manager move the window with the pointer (title strips).
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void close();

signals:
    void stateChanged();

private:
    using QObject::QObject;
    QPointer<QWindow> m_window;
    Qt::WindowStates m_beforeFullScreen = Qt::WindowNoState;
};

} // namespace kivorel
