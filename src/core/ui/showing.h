#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace kivorel {

// Whether an item is seen, for the animations on it: `running: Showing.shown`.
// Shown: the item and every item above it are visible (the route stack and the shell's
// screen stack hide the pages they cover) and its window is on screen, not minimised.
// `lively` is shown while a person is using the window (pointer, wheel, keys within the
// last few seconds): an animation that would loop for as long as its item shows runs
// on that, so a page left alone draws nothing. Written inside an animation or another
// non-visual object, it reads the nearest item above it.
class Showing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Showing is an attached property")
    QML_ATTACHED(Showing)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool lively READ lively NOTIFY livelyChanged)

public:
    explicit Showing(QObject *attachee);
    static Showing *qmlAttachedProperties(QObject *object);

    bool shown() const { return m_shown; }
    bool lively() const;

    // How long after the last input the window counts as used.
    static constexpr int kIdleMs = 5000;

signals:
    void shownChanged();
    void livelyChanged();

private:
    void watchWindow(QQuickWindow *window);
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    bool m_shown = false;
};

// Input anywhere in the application: a person is there. One per process.
class UserActivity : public QObject {
    Q_OBJECT

public:
    static UserActivity &instance();
    bool active() const { return m_active; }

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UserActivity();
    QTimer m_idle;
    bool m_active = false;
};

} // namespace kivorel
