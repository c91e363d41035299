/*
 * Turns text from the service into values for views: colours, dates in the Persian calendar and
 * links for the browser, plus a small count for dashed lines. The functions keep no state and
 * answer bad input with a fallback, an empty text, false or zero, so callers need no exception
 * handling.
 */
#include "core/util/formatting.h"

#include "core/log/app_logger.h"

#include <QCalendar>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>

#include <cmath>

namespace kivorel {

QRgb colorFromHex(const QString &text, QRgb fallback)
{
    QString hex;
    const qsizetype length = text.size();
    // Short form: each digit is doubled, so "abc" and "#abc" both become "aabbcc" and then
    // "ffaabbcc". Four digits without a hash bring their own alpha: "8abc" becomes "ff88aabbcc",
    // and the mask at the end drops the extra "ff".
    if (length == 3 || length == 4) {
        const QString rest = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
        for (QChar c : rest)
            hex += QString(2, c);
        hex.prepend(QStringLiteral("ff"));
    } else {
        hex = text;
        const qsizetype hash = hex.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            hex.remove(hash, 1);
        // The length still counts the hash, so this means six digits with or without one.
        // "#80FF0000" has nine characters and keeps its own alpha.
        if (length == 6 || length == 7)
            hex.prepend(QStringLiteral("ff"));
    }
    // Sixteen hexadecimal digits are the most that fit the 64-bit value parsed below.
    if (hex.isEmpty() || hex.size() > 16)
        return fallback;
    // Checked by hand because toULongLong would also take a sign or a "0x" prefix.
    for (QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!digit)
            return fallback;
    }
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    return ok ? QRgb(value & 0xFFFFFFFFu) : fallback;
}

QString formatDate(const QString &isoText)
{
    static const char *const kMonths[] = {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
                                          "مهر",     "آبان",     "آذر",   "دی",  "بهمن",  "اسفند"};
    QString text = isoText.trimmed();
    // The service writes "2023-10-01 10:00:00" as often as the T form.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        return {};
    // Text with a zone or offset is dated by its UTC day: 2024-03-20T01:00:00+03:30 is 21:30 on
    // the 19th in UTC and gives day 29 of month 12, 1402. Text without one keeps the day as
    // written.
    if (when.timeSpec() != Qt::LocalTime)
        when = when.toUTC();
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay ymd = jalali.partsFromDate(when.date());
    if (!ymd.isValid() || ymd.month < 1 || ymd.month > 12)
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(ymd.day, 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(kMonths[ymd.month - 1]))
        .arg(ymd.year, 4, 10, QLatin1Char('0'));
}

bool launch(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                         && !url.host().isEmpty();
    if (allowed && QDesktopServices::openUrl(url))
        return true;
    // The query is left out of the log line.
    AppLogger::instance().logError(QStringLiteral("Could not launch ") + url.toDisplayString(QUrl::RemoveQuery));
    return false;
}

int Formatting::dashCount(double height, double dashHeight)
{
    // Written as a negated comparison so that NaN also gives zero.
    if (!(height > 0) || !(dashHeight > 0))
        return 0;
    // A height of 20 with dashes of 3 gives 20 / 6, rounded down to 3.
    return int(std::floor(height / (2 * dashHeight)));
}

} // namespace kivorel
