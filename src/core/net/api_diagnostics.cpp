/*
 * Strips secrets from request bodies, paths and query lists before they are written out, and keeps
 * the list of paths that stay out of the log. The three redact functions share one rule: an entry
 * named token disappears, while another entry whose key isSensitiveKey() accepts keeps its key and
 * shows the mask. The path list is one static shared by the whole process.
 */
#include "core/net/api_diagnostics.h"

#include <QStringList>

Q_LOGGING_CATEGORY(lcApiDiagnostics, "kivorel.api.diagnostics", QtInfoMsg)

namespace kivorel::diagnostics {

namespace {
const QString kMask = QStringLiteral("***");
}

bool isSensitiveKey(const QString &key)
{
    // Token must match whole, but the other words match anywhere in the key, so "discountCode" and
    // "countryCode" are both masked.
    const QString k = key.toLower();
    return k == QLatin1String("token") || k.contains(QLatin1String("pass")) || k.contains(QLatin1String("code"))
           || k.contains(QLatin1String("captcha")) || k.contains(QLatin1String("secret"));
}

nlohmann::json redactBody(const nlohmann::json &body)
{
    if (!body.is_object())
        return body;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (key.toLower() == QLatin1String("token"))
            continue;
        out[it.key()] = isSensitiveKey(key) ? nlohmann::json(kMask.toStdString()) : it.value();
    }
    return out;
}

QString redactPath(const QString &path)
{
    // "faq?token=a&code=b&page=2" becomes "faq?code=***&page=2", and "faq?token=a" becomes "faq"
    // without a dangling question mark.
    const qsizetype q = path.indexOf(QLatin1Char('?'));
    if (q < 0)
        return path;
    QStringList kept;
    const auto items = QStringView(path).mid(q + 1).split(QLatin1Char('&'));
    for (const auto &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? item : item.left(eq)).toString();
        if (key.toLower() == QLatin1String("token"))
            continue;
        kept << (isSensitiveKey(key) ? key + QLatin1Char('=') + kMask : item.toString());
    }
    return path.left(q) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
}

QList<std::pair<QString, QString>> redactQuery(const QList<std::pair<QString, QString>> &query)
{
    QList<std::pair<QString, QString>> out;
    for (const auto &[k, v] : query) {
        if (k.toLower() == QLatin1String("token"))
            continue;
        out.append({k, isSensitiveKey(k) ? kMask : v});
    }
    return out;
}

namespace {
QStringList &unloggedPaths()
{
    static QStringList paths;
    return paths;
}
} // namespace

void keepPathUnlogged(const QString &path)
{
    if (!unloggedPaths().contains(path))
        unloggedPaths().append(path);
}

// The asked path is cut at "?" but the stored one is not, so paths must be registered without a
// query.
bool isUnloggedPath(const QString &path) { return unloggedPaths().contains(path.section(QLatin1Char('?'), 0, 0)); }

} // namespace kivorel::diagnostics
