/*
 * Resets the shared search filters, loads presets into them and keeps the labels seen for genre
 * values. A preset load leaves the network, language, age, score, encoder, 3D, 4K and year filters
 * alone, which is why resetSearchGlobals has to run before it. The year filters sit behind
 * accessors so that they can pick up defaults set after program start.
 */
#include "data/models/search_globals.h"

#include "data/models/genre_labels.h"

#include <QHash>

namespace kivorel {

namespace {
// The flag is separate because an empty `value` already means that the filter is off.
struct LazyYear {
    bool initialised = false;
    std::optional<QString> value;
};
LazyYear yearsMin;
LazyYear yearsMax;

// The fallback is taken once, at the first access. If the default becomes "1950" before that, the
// filter starts at "1950"; a change afterwards shows only after a reset.
std::optional<QString> &lazy(LazyYear &y, const QString &fallback)
{
    if (!y.initialised) {
        y.initialised = true;
        y.value = fallback;
    }
    return y.value;
}

std::optional<QString> text(const std::optional<std::string> &s)
{
    return s ? std::optional<QString>(QString::fromStdString(*s)) : std::nullopt;
}
} // namespace

std::optional<QString> &globalYearsofmin() { return lazy(yearsMin, defaultYearsofmin); }
std::optional<QString> &globalYearsofmax() { return lazy(yearsMax, defaultYearsofmax); }

namespace {
QHash<QString, QString> &genreLabels()
{
    static QHash<QString, QString> labels;
    return labels;
}
} // namespace

void rememberGenreLabel(const QString &value, const QString &label)
{
    // A later label for the same value replaces the earlier one; resetSearchGlobals keeps them
    // all.
    if (!value.isEmpty() && !label.isEmpty())
        genreLabels().insert(value, label);
}

// A value without a remembered label is shown as itself.
QString genreLabel(const QString &value) { return genreLabels().value(value, value); }

void resetSearchGlobals()
{
    globalSearchOrder.reset();
    globalSearchNetwork.reset();
    globalSearchLanguage.reset();
    globalAdvsqulity.reset();
    globalAgecat.reset();
    globalAdvscountry.reset();
    globalAdvscountryNot.reset();
    globalMetascore.reset();
    globalSearchEncoder.reset();
    globalThreeD.reset();
    globalFourK.reset();
    globalMinadvsimdbrate = QStringLiteral("0");
    globalMaxadvsimdbrate = QStringLiteral("10");
    globalYearsofmin() = defaultYearsofmin;
    globalYearsofmax() = defaultYearsofmax;
    globalSearchPosttype.reset();
    globalDubbing.reset();
    globalSubtitle.reset();
    globalOnline.reset();
    globalAdvsgenre.reset();
    globalSuggestions.reset();
    globalOnlinePlay.reset();
    globalPerPage.reset();
}

void initializeGlobalsFromQueryModel(const QueriesModel &preset)
{
    globalSearchOrder = text(preset.sorder);
    globalAdvsqulity.reset();
    globalAdvscountry = text(preset.advscountry);
    globalAdvscountryNot = text(preset.advscountryNot);
    globalPerPage.reset();
    // Only a text that parses as a whole number counts: "20" gives 20, "all" leaves the filter
    // off.
    if (preset.perPage) {
        bool ok = false;
        const int n = QString::fromStdString(*preset.perPage).toInt(&ok);
        if (ok)
            globalPerPage = n;
    }
    // The rating bounds are switched off here, unlike the reset, which puts them at "0" and "10".
    globalMinadvsimdbrate.reset();
    globalMaxadvsimdbrate.reset();
    globalSearchPosttype = text(preset.searchPosttype);
    globalDubbing = text(preset.dubbing);
    globalSubtitle = text(preset.subtitle);
    // Only presence matters: whatever text the preset holds, the filter becomes "1".
    globalOnline = preset.online ? std::optional<QString>(QStringLiteral("1")) : std::nullopt;
    globalAdvsgenre = text(preset.advsgenre);
    globalSuggestions = text(preset.suggestions);
    globalOnlinePlay = text(preset.onlinePlay);
}

} // namespace kivorel
