#pragma once

#include "data/models/queries_model.h"

#include <QString>

#include <optional>

// The process-wide search filter values shared by the listing pages. None means the
// filter is off and its key is left out of the request. GUI thread only.
namespace kivorel {

inline std::optional<QString> globalSearchOrder;
inline std::optional<QString> globalSearchNetwork;
inline std::optional<QString> globalSearchLanguage;
inline std::optional<QString> globalAdvsqulity;
inline std::optional<QString> globalAgecat;
inline std::optional<QString> globalAdvscountry;
inline std::optional<QString> globalAdvscountryNot;
inline std::optional<QString> globalMetascore;
inline std::optional<QString> globalSearchEncoder;
inline std::optional<QString> globalThreeD;
inline std::optional<QString> globalFourK;
inline std::optional<QString> globalMinadvsimdbrate = QStringLiteral("0");
inline std::optional<QString> globalMaxadvsimdbrate = QStringLiteral("10");
inline std::optional<QString> globalSearchPosttype;
inline std::optional<QString> globalDubbing;
inline std::optional<QString> globalSubtitle;
inline std::optional<QString> globalOnline;
inline std::optional<QString> globalAdvsgenre;
inline std::optional<QString> globalSuggestions;
inline std::optional<QString> globalOnlinePlay;
inline std::optional<int> globalPerPage;

// The default year range; the splash screen sets them from the home payload.
inline QString defaultYearsofmin = QStringLiteral("1900");
inline QString defaultYearsofmax = QStringLiteral("2026");

// The two year filters take their default's text at their first read unless a write
// came first; read and write them through these.
std::optional<QString> &globalYearsofmin();
std::optional<QString> &globalYearsofmax();

// Every filter back to its start value; the years to the current defaults.
void resetSearchGlobals();
// Copies a preset; run resetSearchGlobals first.
void initializeGlobalsFromQueryModel(const QueriesModel &preset);

} // namespace kivorel
