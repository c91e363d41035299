/*
 * Turns any text into a name that fits as one path component, and picks an unused path for it in a
 * folder. An address goes through fileNameFromAddress, which hands its last segment to
 * safeFileName; freePath then joins a name to a folder and numbers it until nothing holds that
 * path. Both ways share the 255-byte limit, counted in UTF-8 rather than in characters.
 */
#include "playback/downloads/file_names.h"

#include <QFileInfo>
#include <QUrl>

namespace kivorel::downloads {

namespace {

constexpr int kMaxBytes = 255;

// Cuts `s` to at most `bytes` of UTF-8 without splitting a character.
QString cutToBytes(const QString &s, int bytes)
{
    QString out;
    int used = 0;
    for (int i = 0; i < s.size(); ++i) {
        // A surrogate pair counts as one unit of two QChars, so a cut cannot leave half of it.
        const int n = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const int cost = QStringView(s).mid(i, n).toUtf8().size();
        // "aé" cut to 2 bytes gives "a": é costs 2, and 1 + 2 is over.
        if (used + cost > bytes)
            break;
        out += QStringView(s).mid(i, n);
        used += cost;
        i += n - 1;
    }
    return out;
}

QString fitted(const QString &name, int bytes)
{
    if (name.toUtf8().size() <= bytes)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts the name and not an extension.
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // An ending of 32 bytes or more is cut like ordinary text.
    if (!ext.isEmpty() && ext.toUtf8().size() < 32)
        return cutToBytes(name.left(dot), bytes - int(ext.toUtf8().size())) + ext;
    return cutToBytes(name, bytes);
}

} // namespace

QString safeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QLatin1Char('_');
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            continue;
        else
            out += c;
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out = fitted(out.trimmed(), kMaxBytes);
    // Nothing is left of "..", for one.
    if (out.isEmpty())
        out = QStringLiteral("download");
    return out;
}

QString fileNameFromAddress(const QString &address)
{
    // Split while still encoded: "/a/b%2Fc.mp4" gives "b%2Fc.mp4", which decodes to "b/c.mp4" and
    // becomes "b_c.mp4".
    const QString path = QUrl(address).path(QUrl::FullyEncoded);
    const QString last = path.section(QLatin1Char('/'), -1);
    return safeFileName(QUrl::fromPercentEncoding(last.toUtf8()));
}

QString freePath(const QString &folder, const QString &name, const QSet<QString> &taken)
{
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const auto isFree = [&](const QString &path) {
        // exists() follows links, so a link whose target is gone needs the isSymLink() test.
        return !taken.contains(path) && !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
    };
    const QString first = base + QLatin1Char('/') + name;
    if (isFree(first))
        return first;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // With a 250-byte stem and ".mp4", adding " (1)" makes 258 bytes and the cut eats the
        // number; the stem is then cut to 247, for 255 in all.
        const QString candidate = fitted(stem + suffix + ext, kMaxBytes);
        // The numbered form keeps its number even when the stem had to be cut.
        const QString withNumber = candidate.contains(suffix)
                                       ? candidate
                                       : cutToBytes(stem, kMaxBytes - int((suffix + ext).toUtf8().size())) + suffix
                                             + ext;
        const QString path = base + QLatin1Char('/') + withNumber;
        if (isFree(path))
            return path;
    }
}

} // namespace kivorel::downloads
