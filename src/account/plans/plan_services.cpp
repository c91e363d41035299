/*
 * Turns a plan into the texts and flags of its card, filters the catalogue's message down to a few
 * plain tags, and runs the countdown of an offer. planCard() sends numeric prices through
 * plainNumber() and leaves the card's countdown null. OfferCountdown fixes its end moment once on
 * the Scheduler, then on every tick splits what is left with calculateTimeRemaining(), which its
 * four texts read. The Scheduler is held by reference and must outlive the countdown.
 */
#include "account/plans/plan_services.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <random>

namespace kivorel::account {

TimeRemaining calculateTimeRemaining(qint64 target, qint64 now)
{
    const qint64 left = target - now;
    // Division truncates toward zero, so a target in the past would otherwise give negative parts.
    if (left < 0)
        return {};
    // Each part drops what the larger unit already holds: 93784 seconds give 1 day, 26 % 24 = 2
    // hours, 1563 % 60 = 3 minutes and 4 seconds.
    return {left / 86400, (left / 3600) % 24, (left / 60) % 60, left % 60};
}

TimeRemaining calculateTimeRemaining(qint64 target)
{
    return calculateTimeRemaining(target, QDateTime::currentMSecsSinceEpoch() / 1000);
}

int getRandomNumber()
{
    std::random_device seed;
    std::mt19937 generator(seed());
    return std::uniform_int_distribution<int>(1, 4)(generator);
}

int planColumns(double width) { return width > 1500 ? 5 : 4; }

QString vipMessageText(const QString &html)
{
    // Group 1 is the slash of a closing tag and group 2 the name; attributes are matched but not
    // captured, so they cannot reach the output.
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([a-zA-Z0-9]+)[^>]*>"));
    static const QStringList kept = {QStringLiteral("b"),  QStringLiteral("strong"), QStringLiteral("i"),
                                     QStringLiteral("em"), QStringLiteral("u"),      QStringLiteral("br"),
                                     QStringLiteral("p"),  QStringLiteral("span"),   QStringLiteral("small"),
                                     QStringLiteral("big")};
    // These lose their content too, while the text inside any other unlisted tag stays.
    static const QStringList hidden = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("head"),
                                       QStringLiteral("title")};
    // Ampersands are left alone, so entities already in the message keep their meaning.
    const auto text = [](QStringView s) {
        QString out = s.toString();
        out.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        return out;
    };
    QString out;
    qsizetype at = 0;
    QString skipping; // inside a tag whose content is never shown
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (skipping.isEmpty())
            out += text(QStringView(html).mid(at, m.capturedStart() - at));
        at = m.capturedEnd();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (!skipping.isEmpty()) {
            // Only the closing tag of the same name ends the skipping; other tags met meanwhile
            // are dropped.
            if (closing && name == skipping)
                skipping.clear();
            continue;
        }
        if (hidden.contains(name)) {
            if (!closing)
                skipping = name;
        } else if (kept.contains(name)) {
            // Rebuilt from the lower-case name alone: <B class="x"> becomes <b>, and <br/> becomes
            // <br>.
            out += closing ? QStringLiteral("</") + name + QLatin1Char('>')
                           : QLatin1Char('<') + name + QLatin1Char('>');
        }
    }
    // A hidden tag that is never closed swallows the rest of the message.
    if (skipping.isEmpty())
        out += text(QStringView(html).mid(at));
    return out;
}

QString plainNumber(const std::optional<json::Number> &n)
{
    if (!n)
        return QStringLiteral("0");
    if (n->isInteger())
        return QString::number(std::get<std::int64_t>(n->value));
    const double d = n->toDouble();
    // Below 9e15 a whole double is exact and fits qint64; the cast also avoids exponents, so 1e15
    // is not written as "1e+15".
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

namespace {
bool isZero(const std::optional<json::Number> &n) { return !n || n->toDouble() == 0; }
QString text(const std::optional<std::string> &t) { return t ? QString::fromStdString(*t) : QString(); }
} // namespace

PlanCard planCard(const Plans &plan, int pictureNumber)
{
    PlanCard card;
    card.planId = text(plan.id);
    card.time = text(plan.time);
    card.offer = plan.offer.value_or(false);
    card.enabled = plan.enable.value_or(false);
    card.suggested = plan.planTop.value_or(std::string()) == "1";
    card.buttonText = card.enabled ? QStringLiteral("خرید") : QStringLiteral("ناموجود");
    card.picture = QStringLiteral("qrc:/assets/image/plans_") + QString::number(pictureNumber) + QStringLiteral(".svg");
    // A missing or zero reduced price leaves the normal price unstruck, even on offer. With price
    // 1200 and disprice 900 the card strikes "1200" and shows "900", or the offerPrice text when
    // on offer.
    if (isZero(plan.disprice)) {
        card.price = plainNumber(plan.price);
    } else {
        card.struckPrice = plainNumber(plan.price);
        card.price = card.offer ? text(plan.offerPrice) : plainNumber(plan.disprice);
    }
    return card;
}

OfferCountdown::OfferCountdown(const TimeRemaining &left, Scheduler &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
    const qint64 seconds = ((left.days * 24 + left.hours) * 60 + left.minutes) * 60 + left.seconds;
    // Ticks measure against this fixed end, so late timers do not add up to a drift.
    m_end = m_clock.now() + std::chrono::seconds(seconds);
    m_shown = left;
    // With no time left nothing is scheduled, and running() is false from the start.
    if (seconds > 0)
        m_timer = m_clock.schedule(std::chrono::seconds(1), [this] { tick(); });
}

OfferCountdown::~OfferCountdown()
{
    // The pending callback holds a bare this, so it must not outlive the object.
    if (m_timer)
        m_clock.cancel(m_timer);
}

void OfferCountdown::tick()
{
    // The timer that fired is spent; clearing its id lets running() turn false unless another is
    // scheduled below.
    m_timer = 0;
    const auto leftMs = (m_end - m_clock.now()).count();
    // Rounds up, so 4990 ms still shows 5 seconds and zero appears only once the end is reached.
    const qint64 left = leftMs > 0 ? (leftMs + 999) / 1000 : 0;
    m_shown = calculateTimeRemaining(left, 0);
    if (left > 0)
        m_timer = m_clock.schedule(std::chrono::seconds(1), [this] { tick(); });
    // Comes last, so that listeners read the new time and the new running() together.
    emit changed();
}

namespace {
QString twoDigits(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
} // namespace

QString OfferCountdown::days() const { return twoDigits(m_shown.days); }
QString OfferCountdown::hours() const { return twoDigits(m_shown.hours); }
QString OfferCountdown::minutes() const { return twoDigits(m_shown.minutes); }
QString OfferCountdown::seconds() const { return twoDigits(m_shown.seconds); }

} // namespace kivorel::account
