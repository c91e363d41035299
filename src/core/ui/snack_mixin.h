#pragma once

#include "core/util/scheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <exception>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// What the message bar needs of an error of the HTTP client: the decoded body of
// a response when one arrived, and the client's own message.
struct ClientErrorInfo {
    std::optional<nlohmann::json> body;
    QString message;
};

// The floating message bars of every page: an error bar (4500 ms, bottom right)
// and a success bar (2500 ms, centred, a third of the window wide). Bars queue:
// each shows for its full time after the previous one has gone.
class SnackMixin : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(bool error READ isError NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(double barX READ barX NOTIFY changed)
    Q_PROPERTY(double barWidth READ barWidth NOTIFY changed)
    Q_PROPERTY(double bottomMargin READ bottomMargin NOTIFY changed)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)

public:
    static constexpr Scheduler::Millis kErrorDuration{4500};
    static constexpr Scheduler::Millis kSuccessDuration{2500};
    static constexpr QRgb kErrorColor = 0xFFB3261E; // the default scheme's error colour
    static constexpr QRgb kSuccessColor = 0xFF25AC2C;
    static QString unexpectedErrorText() { return QStringLiteral("An unexpected error occurred"); }

    struct Bar {
        bool error = false;
        QString text;
        double x = 0;
        double width = 0;
        double bottomMargin = 0;
    };

    static SnackMixin &instance();
    static SnackMixin *create(QQmlEngine *, QJSEngine *);
    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    // Text chosen for an error value.
    static QString extractErrorMessage(const QString &text) { return text; }
    static QString extractErrorMessage(const ClientErrorInfo &error);
    static QString extractErrorMessage(const std::exception_ptr &) { return unexpectedErrorText(); }

    // Geometry computed once from the window width when the bar is made.
    static Bar errorBar(double windowWidth, const QString &text);
    static Bar successBar(double windowWidth, const QString &text);

    Q_INVOKABLE void showError(const QString &text) { enqueue(errorBar(m_windowWidth, extractErrorMessage(text))); }
    void showError(const ClientErrorInfo &error) { enqueue(errorBar(m_windowWidth, extractErrorMessage(error))); }
    void showError(const std::exception_ptr &error) { enqueue(errorBar(m_windowWidth, extractErrorMessage(error))); }
    Q_INVOKABLE void showSuccess(const QString &message) { enqueue(successBar(m_windowWidth, message)); }
    // Removes the bar on screen early; the next queued one follows.
    Q_INVOKABLE void dismissCurrent();

    bool isVisible() const { return m_current.has_value(); }
    bool isError() const { return m_current && m_current->error; }
    QString text() const { return m_current ? m_current->text : QString(); }
    QColor color() const { return QColor::fromRgba(isError() ? kErrorColor : kSuccessColor); }
    double barX() const { return m_current ? m_current->x : 0; }
    double barWidth() const { return m_current ? m_current->width : 0; }
    double bottomMargin() const { return m_current ? m_current->bottomMargin : 0; }
    int queued() const { return int(m_queue.size()); }

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);

signals:
    void changed();
    void windowWidthChanged();

private:
    explicit SnackMixin(QObject *parent = nullptr);
    Scheduler &scheduler() { return m_scheduler ? *m_scheduler : Scheduler::system(); }
    void enqueue(Bar bar);
    void showNext();

    Scheduler *m_scheduler = nullptr;
    Scheduler::TimerId m_timer = 0;
    std::optional<Bar> m_current;
    std::deque<Bar> m_queue;
    double m_windowWidth = 1366;
};

} // namespace kivorel
