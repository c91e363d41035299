/*
 * Links the global search filters with the search page's pickers and query. Option lists from the
 * search record become label and value pairs, _updateValue() stores a chosen value under its
 * filter's name, and searchPageQuery() copies the globals into one query. An absent filter stays
 * absent all the way, so "not set" and "set to empty text" remain distinct.
 */
#include "catalogue/search/search_filters.h"

#include "data/models/search_globals.h"

#include <utility>

namespace kivorel::catalogue {

namespace {

std::optional<std::string> text(const std::optional<QString> &v)
{
    return v ? std::optional<std::string>(v->toStdString()) : std::nullopt;
}

template <class Option>
std::optional<std::vector<CastItem>> items(const std::optional<std::vector<Option>> &list)
{
    // A list the answer lacks stays absent, unlike an empty one: the caller can then open no sheet
    // at all instead of a blank one.
    if (!list)
        return std::nullopt;
    std::vector<CastItem> out;
    out.reserve(list->size());
    for (const auto &o : *list)
        // An absent value stays a null text, which writes none.
        out.push_back(
            {QString::fromStdString(o.label.value_or("")), o.value ? QString::fromStdString(*o.value) : QString()});
    return out;
}

} // namespace

// Finds the filter by its exact, case-sensitive name and overwrites it; an absent value clears it.
// An unknown name changes nothing and returns false, so a new filter needs a row here to be
// settable by key.
bool _updateValue(const QString &key, const std::optional<QString> &value)
{
    const std::pair<const char *, std::optional<QString> *> table[] = {
        {"searchOrder", &globalSearchOrder},
        {"searchNetwork", &globalSearchNetwork},
        {"searchLanguage", &globalSearchLanguage},
        {"advsqulity", &globalAdvsqulity},
        {"agecat", &globalAgecat},
        {"advscountry", &globalAdvscountry},
        {"metascore", &globalMetascore},
        {"searchEncoder", &globalSearchEncoder},
        {"ThreeD", &globalThreeD},
        {"FourK", &globalFourK},
        {"minadvsimdbrate", &globalMinadvsimdbrate},
        {"maxadvsimdbrate", &globalMaxadvsimdbrate},
        {"yearsofmin", &globalYearsofmin()},
        {"yearsofmax", &globalYearsofmax()},
        {"searchPosttype", &globalSearchPosttype},
        {"dubbing", &globalDubbing},
        {"subtitle", &globalSubtitle},
        {"online", &globalOnline},
        {"advsgenre", &globalAdvsgenre},
    };
    for (const auto &[name, global] : table) {
        if (key == QLatin1String(name)) {
            *global = value;
            return true;
        }
    }
    return false;
}

// The label's position is the value's number: "3" gives the fourth label. An absent value, "6" or
// "03" matches none and gives a null text.
QString _updatePostOrderLabel(const std::optional<QString> &value)
{
    static const char *const labels[] = {"پیشفرض",           "جدیدترین های کیورل",   "بیشترین رای کاربران",
                                         "بیشترین رای imdb", "بالاترین امتیاز imdb", "جدیدترین ها"};
    // The bound repeats the number of labels; the two have to change together.
    for (int i = 0; i < 6; ++i)
        if (value == QString::number(i))
            return QString::fromUtf8(labels[i]);
    return {};
}

std::vector<CastItem> imdbMinimumOptions()
{
    std::vector<CastItem> out;
    for (int i = 1; i <= 10; ++i)
        out.push_back({QString::number(i), QString::number(i)});
    return out;
}

// The IMDb minimum needs nothing from the record, so it has options even when the record's lists
// are absent. An unknown key and a missing list both give no value, which runOpenSheet() takes as
// "no sheet".
std::optional<std::vector<CastItem>> sheetOptions(const search::KivorelSearchDataModel &record, const QString &key)
{
    if (key == QLatin1String("minadvsimdbrate"))
        return imdbMinimumOptions();
    if (key == QLatin1String("advscountry"))
        return items(record.advscountry);
    if (key == QLatin1String("searchLanguage"))
        return items(record.searchLanguage);
    if (key == QLatin1String("advsgenre"))
        return items(record.advsgenre);
    if (key == QLatin1String("searchOrder"))
        return items(record.searchOrder);
    if (key == QLatin1String("metascore"))
        return items(record.metascore);
    return std::nullopt;
}

// Matches the typed text anywhere in the label, ignoring case, and keeps the order. Empty text is
// contained in every label, so it returns the whole list.
std::vector<CastItem> filterOptions(const std::vector<CastItem> &options, const QString &typed)
{
    const QString needle = typed.toLower();
    std::vector<CastItem> out;
    for (const auto &o : options)
        if (o.label.toLower().contains(needle))
            out.push_back(o);
    return out;
}

QVariantList toQml(const std::vector<CastItem> &options)
{
    QVariantList out;
    out.reserve(qsizetype(options.size()));
    for (const auto &o : options)
        out.push_back(QVariantMap{{QStringLiteral("label"), o.label}, {QStringLiteral("value"), o.value}});
    return out;
}

// Tests the form, not the range: "", "7" and "2024" pass, "20245" fails. Only ASCII digits count,
// so a year typed in Persian digits is refused. Empty has to pass, or a field could not be
// cleared.
bool acceptableYear(const QString &text)
{
    if (text.size() > 4)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Takes a snapshot: a filter changed afterwards does not reach a query already built. A filter
// added to the globals has to be copied here as well, or it never affects the search.
search::SearchQuery searchPageQuery(const QString &t, int page)
{
    search::SearchQuery q;
    q.FourK = text(globalFourK);
    q.ThreeD = text(globalThreeD);
    q.advscountry = text(globalAdvscountry);
    q.advsgenre = text(globalAdvsgenre);
    q.advsqulity = text(globalAdvsqulity);
    q.agecat = text(globalAgecat);
    q.dubbing = text(globalDubbing);
    q.maxadvsimdbrate = text(globalMaxadvsimdbrate);
    q.metascore = text(globalMetascore);
    q.minadvsimdbrate = text(globalMinadvsimdbrate);
    q.online = text(globalOnline);
    q.page = page;
    q.searchEncoder = text(globalSearchEncoder);
    q.searchLanguage = text(globalSearchLanguage);
    q.searchNetwork = text(globalSearchNetwork);
    q.searchOrder = text(globalSearchOrder);
    q.searchPosttype = text(globalSearchPosttype);
    q.subtitle = text(globalSubtitle);
    q.text = t.toStdString();
    q.yearsofmax = text(globalYearsofmax());
    q.yearsofmin = text(globalYearsofmin());
    return q;
}

// Only the exact text "yes" is on; absent, empty or "Yes" is off. QueryPageController::toggle()
// writes this same text, so the two must agree.
bool switchOn(const std::optional<QString> &filter) { return filter == QStringLiteral("yes"); }

} // namespace kivorel::catalogue
