/*
 * Turns WebVTT text into timed cues, and caption preferences into a font size and colours.
 * parseWebVTT() walks the text line by line, hands both sides of an arrow to parseVTTTimestamp(),
 * and collects the lines below until a blank one. A finished cue passes through removeHtmlTags()
 * when the next timing line or the end of the text is reached. captionStyleOf() stands apart and
 * shares nothing with the parser.
 */
#include "playback/play/captions.h"

#include <QtNumeric>

#include <cmath>
#include <stdexcept>

namespace kivorel {

namespace {

using std::chrono::microseconds;

// Thrown from inside the line loop to give up the whole parse; parseWebVTT() catches it, so its
// callers see an empty list instead.
struct MalformedTimestamp : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Digits only; none for an empty or other text.
std::optional<qint64> wholeNumber(QStringView text)
{
    // Twelve digits stay far below the qint64 limit, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

microseconds timestampOrThrow(QStringView text)
{
    const auto t = parseVTTTimestamp(text);
    if (!t)
        throw MalformedTimestamp("malformed timestamp");
    return *t;
}

} // namespace

std::optional<microseconds> parseVTTTimestamp(QStringView text)
{
    text = text.trimmed();
    // Cue settings must go before the colons are counted, since they hold some too: "00:05.000
    // align:start" becomes "00:05.000".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isSpace()) {
            text = text.first(i);
            break;
        }
    const qsizetype first = text.indexOf(u':');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = text.indexOf(u':', first + 1);
    QStringView hoursPart;
    QStringView minutesPart;
    QStringView secondsPart;
    // Exactly two colons give an hours part. With one, hoursPart stays null and counts as zero
    // hours, while an empty part that is not null, as in ":01:02", is refused by wholeNumber().
    if (second >= 0 && text.indexOf(u':', second + 1) < 0) {
        hoursPart = text.first(first);
        minutesPart = text.sliced(first + 1, second - first - 1);
        secondsPart = text.sliced(second + 1);
    } else {
        minutesPart = text.first(first);
        secondsPart = second >= 0 ? text.sliced(first + 1, second - first - 1) : text.sliced(first + 1);
    }
    std::optional<qint64> hours = hoursPart.isNull() ? std::optional<qint64>(0) : wholeNumber(hoursPart);
    const auto minutes = wholeNumber(minutesPart);
    const qsizetype point = secondsPart.indexOf(u'.');
    const auto seconds = wholeNumber(point < 0 ? secondsPart : secondsPart.first(point));
    std::optional<qint64> millis = 0;
    if (point >= 0) {
        // Padded on the right to three digits, then its first three read.
        QStringView fraction = secondsPart.sliced(point + 1);
        // "1239" is cut to 123, not rounded, and the empty fraction of "00:05." becomes 000.
        QString padded = fraction.first(std::min<qsizetype>(3, fraction.size())).toString();
        while (padded.size() < 3)
            padded.append(u'0');
        millis = wholeNumber(padded);
    }
    if (!hours || !minutes || !seconds || !millis)
        return std::nullopt;
    // Twelve digits of hours overflow the microseconds: such a stamp is malformed.
    qint64 total = 0;
    // "01:02:03.5" runs through 3600, 3720 and 3723 seconds, then 3723500 ms and 3723500000
    // microseconds. Each step reads the total left by the one before, so their order matters.
    if (qMulOverflow(*hours, qint64(3600), &total) || qAddOverflow(total, *minutes * 60, &total)
        || qAddOverflow(total, *seconds, &total) || qMulOverflow(total, qint64(1000), &total)
        || qAddOverflow(total, *millis, &total) || qMulOverflow(total, qint64(1000), &total))
        return std::nullopt;
    return microseconds(total);
}

QString removeHtmlTags(const QString &text)
{
    qsizetype open = text.indexOf(u'<');
    if (open < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        // A "<" that is never closed counts as text: "a<b>c<d" gives "ac<d".
        if (close < 0)
            break;
        out.append(QStringView(text).sliced(from, open - from));
        from = close + 1;
        open = text.indexOf(u'<', from);
    }
    out.append(QStringView(text).sliced(from));
    return out;
}

QString captionDisplayText(const QString &text)
{
    QString out = text;
    out.remove(QStringLiteral("WEBVTT"));
    return out;
}

std::vector<CaptionList> parseWebVTT(QStringView text)
{
    std::vector<CaptionList> cues;
    std::optional<microseconds> start;
    std::optional<microseconds> end;
    QString pending;
    bool hasPending = false;
    bool textEnded = false;

    // Stores the cue read so far, if it has both times and at least one line of text.
    const auto flush = [&] {
        if (start && end && hasPending)
            cues.push_back({*start, *end, removeHtmlTags(pending)});
        pending.clear();
        hasPending = false;
    };

    try {
        qsizetype from = 0;
        while (from <= text.size()) {
            qsizetype nl = text.indexOf(u'\n', from);
            if (nl < 0)
                nl = text.size();
            // Trimming also takes the "\r" of Windows line ends.
            const QStringView line = text.sliced(from, nl - from).trimmed();
            from = nl + 1;

            const qsizetype arrow = line.indexOf(u"-->");
            if (arrow >= 0) {
                // Comes before the new times are read, or the waiting text would be stored under
                // them.
                flush();
                const QStringView rest = line.sliced(arrow + 3);
                const qsizetype nextArrow = rest.indexOf(u"-->");
                start = timestampOrThrow(line.first(arrow));
                end = timestampOrThrow(nextArrow < 0 ? rest : rest.first(nextArrow));
                textEnded = false;
            } else if (line.isEmpty()) {
                textEnded = true;
            } else if (start && end && !textEnded) {
                if (hasPending)
                    pending.append(u'\n');
                pending.append(line);
                hasPending = true;
            }
        }
        flush();
    } catch (const MalformedTimestamp &) {
        return {};
    }
    return cues;
}

} // namespace kivorel

#include "core/util/formatting.h"

namespace kivorel {

CaptionStyle captionStyleOf(const std::optional<QString> &size, const std::optional<QString> &color,
                            const std::optional<QString> &background)
{
    CaptionStyle style;
    if (size) {
        bool ok = false;
        const double n = size->trimmed().toDouble(&ok);
        if (ok && std::isfinite(n) && n > 0)
            style.fontSize = n;
    }
    style.color = QColor::fromRgba(colorFromHex(color.value_or(QStringLiteral("#FFFF00"))));
    const QString bg = background.value_or(QString());
    // Compared character for character: even "#000000" falls through to transparent.
    if (bg == QLatin1String("#000")) {
        style.background = QColor(Qt::black);
    } else if (bg == QLatin1String("rgba(0,0,0,0.5)")) {
        style.background = QColor(0x01, 0x01, 0x02);
        style.background.setAlphaF(0.5f);
    } else {
        style.background = QColor(Qt::transparent);
    }
    return style;
}

} // namespace kivorel
