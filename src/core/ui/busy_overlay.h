#pragma once

#include "core/util/scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The process-wide busy overlay: a spinner box or a short message above the
// current page. It never blocks input. An error message stays for errorDuration
// even when dismiss() comes before that.
class BusyOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(bool error READ isError NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(int indicatorSize READ indicatorSize CONSTANT)
    Q_PROPERTY(int radius READ radius CONSTANT)

public:
    static constexpr Scheduler::Millis kErrorDuration{2000};

    static BusyOverlay &instance();
    static BusyOverlay *create(QQmlEngine *, QJSEngine *);

    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    // The style set at start-up; the values views read.
    void configure(int indicatorSize, int radius);

    bool isVisible() const { return m_visible; }
    bool isError() const { return m_error; }
    QString message() const { return m_message; }
    int indicatorSize() const { return m_indicatorSize; }
    int radius() const { return m_radius; }

    Q_INVOKABLE void show(const QString &status = {});
    Q_INVOKABLE void showError(const QString &message);
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    explicit BusyOverlay(QObject *parent = nullptr);
    Scheduler &scheduler() { return m_scheduler ? *m_scheduler : Scheduler::system(); }
    void set(bool visible, bool error, const QString &message);

    Scheduler *m_scheduler = nullptr;
    Scheduler::TimerId m_errorTimer = 0;
    bool m_visible = false;
    bool m_error = false;
    QString m_message;
    int m_indicatorSize = 45;
    int m_radius = 10;
};

} // namespace kivorel
