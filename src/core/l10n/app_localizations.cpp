/*
 * Picks the interface locale by language alone: the preferred code and each candidate go through
 * the same normalisation, so region, script and letter case never decide a match.
 */
#include "core/l10n/app_localizations.h"

namespace kivorel {

AppLocalizations *AppLocalizations::create(QQmlEngine *, QJSEngine *) { return new AppLocalizations; }

namespace {

QString canonicalLanguage(QString code)
{
    // Keeps what stands before the first '_' or '-': "IW_il" becomes "iw" here and "he" from the
    // table below.
    code = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    // Deprecated ISO 639 codes and their replacements.
    static const std::pair<const char *, const char *> kDeprecated[] = {{"iw", "he"},
                                                                        {"in", "id"},
                                                                        {"ji", "yi"},
                                                                        {"jw", "jv"},
                                                                        {"mo", "ro"}};
    for (const auto &[old, now] : kDeprecated) {
        if (code == QLatin1String(old))
            return QString::fromLatin1(now);
    }
    return code;
}

} // namespace

QString AppLocalizations::resolveLocale(const QString &preferred, const QStringList &supported)
{
    if (supported.isEmpty())
        return {};
    const QString language = canonicalLanguage(preferred);
    // The "C" locale arrives lowercased and names no language, so like an empty code it skips the
    // search.
    if (!language.isEmpty() && language != QLatin1String("c")) {
        for (const QString &candidate : supported) {
            if (canonicalLanguage(candidate) == language)
                return candidate;
        }
    }
    return supported.first();
}

} // namespace kivorel
