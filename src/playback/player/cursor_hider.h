#pragma once

#include "util/scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kivorel {

// The play page's mouse cursor: hidden after 1 s without movement.
class CursorHider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY cursorVisibleChanged)

public:
    static constexpr Scheduler::Millis kDelay{1000};

    explicit CursorHider(QObject *parent = nullptr);
    explicit CursorHider(Scheduler &scheduler, QObject *parent = nullptr);
    ~CursorHider() override;

    bool cursorVisible() const { return m_visible; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void mouseMoved();
    Q_INVOKABLE void stop();

signals:
    void cursorVisibleChanged();

private:
    Scheduler &m_scheduler;
    std::optional<Scheduler::TimerId> m_timer;
    bool m_visible = true;
};

} // namespace kivorel
