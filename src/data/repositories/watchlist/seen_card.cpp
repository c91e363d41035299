/*
 * Turns watch-history entries into card rows, keeps a card model in step with them and paints the
 * ring. Times arrive as text, are cut to whole seconds and become the minutes left and the watched
 * share of a card. syncHistoryCards compares the new entries with those it stored last time, so
 * the caller has to pass the same model and `shown` list together on each call.
 */
#include "data/repositories/watchlist/seen_card.h"

#include "core/style/style_constants.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace kivorel {

namespace {

QString textOf(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }
bool nonEmpty(const std::optional<std::string> &v) { return v && !v->empty(); }

// Whole seconds from a text; anything unreadable is 0.
double seconds(const std::optional<std::string> &text)
{
    if (!text)
        return 0;
    bool ok = false;
    const double v = QString::fromStdString(*text).trimmed().toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers, and neither would give usable minutes or a usable
    // share.
    if (!ok || !std::isfinite(v))
        return 0;
    return std::floor(v);
}

constexpr qreal kRingSide = 20;
constexpr qreal kRingStroke = 2.5;

} // namespace

Remaining remainingOf(const std::optional<std::string> &currentTime, const std::optional<std::string> &duration)
{
    const double d = seconds(duration);
    const double c = seconds(currentTime);
    Remaining r;
    if (d <= 0)
        return r;
    // Rounds up, so a single second left still reads as one minute. With a duration of 3600 and a
    // position of 3000, 600 seconds give 10 minutes; a position past the end gives 0.
    r.minutes = int(std::ceil(std::clamp(d - c, 0.0, d) / 60.0));
    r.ring = d < 1 ? 0 : std::clamp(c / d, 0.0, 1.0);
    return r;
}

QString remainingText(int minutes) { return QString::number(minutes) + QStringLiteral(" دقیقه باقی مانده"); }

QString historySeasonLine(const seen::Result &entry)
{
    // Season and part are joined as the texts they are: "2" and "5" give "S2E5".
    if (entry.postType != std::optional<std::string>("series") || !nonEmpty(entry.season) || !nonEmpty(entry.part))
        return {};
    return QStringLiteral("S") + textOf(entry.season) + QStringLiteral("E") + textOf(entry.part);
}

HistoryCard HistoryCard::from(const seen::Result &entry)
{
    HistoryCard card;
    card.postID = textOf(entry.postID);
    card.title = textOf(entry.title);
    card.release = textOf(entry.release);
    card.image = textOf(entry.image);
    card.seasonLine = historySeasonLine(entry);
    const auto left = remainingOf(entry.currentTime, entry.duration);
    card.minutesLeft = left.minutes;
    card.remainingText = kivorel::remainingText(left.minutes);
    card.ring = left.ring;
    return card;
}

bool syncHistoryCards(HistoryCardsModel &cards, std::vector<seen::Result> &shown, std::vector<seen::Result> next)
{
    // One entry fewer may be a delete. With A B C D shown and A C D next, the scan stops at 1, and
    // C D matches the shown list from index 2, so row 1 goes. If the last row went, both compared
    // ranges are empty and count as equal.
    if (next.size() + 1 == shown.size()) {
        std::size_t at = 0;
        while (at < next.size() && next[at] == shown[at])
            ++at;
        if (std::equal(next.begin() + std::ptrdiff_t(at), next.end(), shown.begin() + std::ptrdiff_t(at) + 1)) {
            shown = std::move(next);
            cards.remove(int(at));
            return true;
        }
    }
    if (next == shown)
        return false;
    shown = std::move(next);
    std::vector<HistoryCard> rows;
    rows.reserve(shown.size());
    for (const auto &e : shown)
        rows.push_back(HistoryCard::from(e));
    cards.clear();
    cards.append(std::move(rows));
    return true;
}

RemainingRing::RemainingRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(kRingSide, kRingSide);
    setAntialiasing(true);
}

void RemainingRing::setValue(qreal value)
{
    // The comparison is relative, so next to 0 only an exact 0 counts as equal.
    if (qFuzzyCompare(value, m_value))
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void RemainingRing::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The stroke lies half inside and half outside its path, so the radius gives up half a stroke.
    // A width of 20 gives 8.75, and the outer edge just touches the item's border.
    const qreal r = (width() - kRingStroke) / 2;
    const QRectF box(width() / 2 - r, height() / 2 - r, 2 * r, 2 * r);
    QPen pen(StyleConstants::panel(), kRingStroke, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->drawEllipse(box);
    // At 0 only the track shows; 0.25 gives a span of -1440, a quarter turn.
    if (m_value > 0) {
        pen.setColor(StyleConstants::orange());
        painter->setPen(pen);
        // From the top, clockwise (QPainter's angles run counter-clockwise in 1/16 degree).
        painter->drawArc(box, 90 * 16, -qRound(360 * 16 * std::min<qreal>(m_value, 1)));
    }
}

} // namespace kivorel
