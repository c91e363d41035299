/*
 * Turns the shared filter settings into the tail of a request's query. storeYears normalizes typed
 * years and writes them to the globals, fromGlobals copies the globals into a builder, and tail
 * writes out the filters that are set. Years must be stored before the builder is made, as it does
 * not look at the globals again.
 */
#include "data/repositories/watchlist/filter_query_builder.h"

#include "data/models/search_globals.h"

namespace kivorel {

FilterQueryBuilder FilterQueryBuilder::fromGlobals()
{
    SeenFilters f;
    f.searchOrder = globalSearchOrder;
    f.advsgenre = globalAdvsgenre;
    f.metascore = globalMetascore;
    f.minadvsimdbrate = globalMinadvsimdbrate;
    f.maxadvsimdbrate = globalMaxadvsimdbrate;
    f.yearsofmin = globalYearsofmin();
    f.yearsofmax = globalYearsofmax();
    f.dubbing = globalDubbing;
    f.subtitle = globalSubtitle;
    return FilterQueryBuilder(std::move(f));
}

// Trims the text and turns Persian and Arabic-Indic digits into ASCII by their distance from that
// script's zero: U+06F3 lies 3 above U+06F0 and becomes "3". Other characters pass unchanged, so
// the result is not proven to be a number. Blank input gives the fallback.
QString FilterQueryBuilder::yearValue(const QString &typed, const QString &fallback)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= u'\u06F0' && u <= u'\u06F9') // Persian digits
            out.append(QChar(u'0' + (u - u'\u06F0')));
        else if (u >= u'\u0660' && u <= u'\u0669') // Arabic-Indic digits
            out.append(QChar(u'0' + (u - u'\u0660')));
        else
            out.append(c);
    }
    return out.isEmpty() ? fallback : out;
}

void FilterQueryBuilder::storeYears(const QString &from, const QString &to)
{
    globalYearsofmin() = yearValue(from, defaultYearsofmin);
    globalYearsofmax() = yearValue(to, defaultYearsofmax);
}

std::string FilterQueryBuilder::tail() const
{
    const SeenFilters &f = m_filters;
    // The table holds pointers to avoid copying the values; its order is the order of the keys in
    // the query.
    const std::pair<const char *, const std::optional<QString> *> keys[] = {{"sorder", &f.searchOrder},
                                                                            {"advsgenre", &f.advsgenre},
                                                                            {"metascore", &f.metascore},
                                                                            {"minadvsimdbrate", &f.minadvsimdbrate},
                                                                            {"maxadvsimdbrate", &f.maxadvsimdbrate},
                                                                            {"yearsofmin", &f.yearsofmin},
                                                                            {"yearsofmax", &f.yearsofmax},
                                                                            {"dubbing", &f.dubbing},
                                                                            {"subtitle", &f.subtitle}};
    std::string out;
    for (const auto &[key, value] : keys) {
        // An unset filter is left out, but one set to empty text still sends its key, as in
        // "&dubbing=". Each part starts with "&", so the tail has to follow a path that already
        // has a parameter.
        if (*value)
            out += std::string("&") + key + "=" + encodeUriComponent(**value);
    }
    return out;
}

} // namespace kivorel
