#pragma once

#include "core/util/scheduler.h"
#include "data/models/kivorel_plans_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel::account {

// The time left until a moment, split as a countdown shows it.
struct TimeRemaining {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    friend bool operator==(const TimeRemaining &, const TimeRemaining &) = default;
};

// The time left from `now` to `target` (both whole seconds since the epoch); nothing left
// gives zeros. The one-argument form reads the clock.
TimeRemaining calculateTimeRemaining(qint64 target, qint64 now);
TimeRemaining calculateTimeRemaining(qint64 target);

// A picture number from 1 to 4, uniformly drawn by a fresh generator.
int getRandomNumber();

// Columns of the plan grid: five above 1500 units, four otherwise.
int planColumns(double width);

// The catalogue's message as rich text built from a short list of tags only: no picture,
// no link, no attribute survives, and everything else shows as text.
QString vipMessageText(const QString &html);

// What one plan card shows.
struct PlanCard {
    Q_GADGET
    Q_PROPERTY(QString planId MEMBER planId)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString struckPrice MEMBER struckPrice)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QString buttonText MEMBER buttonText)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool suggested MEMBER suggested)
    Q_PROPERTY(bool offer MEMBER offer)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(QObject *countdown MEMBER countdown)
public:
    QString planId;
    QString time;
    QString struckPrice; // empty when the plan has no reduced price
    QString price;
    QString buttonText; // "خرید" or "ناموجود"
    bool enabled = false;
    bool suggested = false; // the badge and the accent button
    bool offer = false;
    QString picture;
    QObject *countdown = nullptr; // an OfferCountdown while on offer
};

// The card of a plan; `pictureNumber` picks "plans_<n>.svg".
PlanCard planCard(const Plans &plan, int pictureNumber);

// A plan's number written plainly: 1200 and 1200.0 give "1200", 12.5 gives "12.5".
QString plainNumber(const std::optional<json::Number> &n);

// The offer's time left, ticking once a second on the Scheduler down to zero.
class OfferCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the plans page")
    Q_PROPERTY(QString days READ days NOTIFY changed)
    Q_PROPERTY(QString hours READ hours NOTIFY changed)
    Q_PROPERTY(QString minutes READ minutes NOTIFY changed)
    Q_PROPERTY(QString seconds READ seconds NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
public:
    OfferCountdown(const TimeRemaining &left, Scheduler &clock, QObject *parent = nullptr);
    ~OfferCountdown() override;

    QString days() const;
    QString hours() const;
    QString minutes() const;
    QString seconds() const;
    bool running() const { return m_timer != 0; }
    TimeRemaining shown() const { return m_shown; }

signals:
    void changed();

private:
    void tick();

    Scheduler &m_clock;
    Scheduler::Millis m_end;
    Scheduler::TimerId m_timer = 0;
    TimeRemaining m_shown;
};

} // namespace kivorel::account
