#pragma once

#include "core/json/json_reader.h"
#include "data/models/home_widget_model.h"
#include "data/models/kivorel_seen_model.h"
#include "data/models/kivorel_splash_model.h"
#include "data/models/queries_model.h"
#include "data/repositories/watchlist/seen_card.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

// What the home page shows, worked out from the home payload and the watch history
// without a window: the sections in order, each row's form and cards, and the texts
// of the history cards.
namespace kivorel::catalogue::home {

enum class SectionKind { Row, History, Slider, UpdatedSeries, NewMovies };

// One entry of the page's vertical list.
struct Section {
    SectionKind kind = SectionKind::Row;
    bool hero = false; // in the hero group (else the section group)
    int row = -1; // Row: index in "home_widgets"
    QString title; // header title ("" for a row without one)
    QString storageKey; // where the row keeps its scroll position
    bool shown = true; // a row without posters takes no space
    bool landscape = false; // Row: the landscape form
    bool hasPreset = false; // "مشاهده کل" applies `preset` after the reset
    QueriesModel preset;
};

// Server-defined rows when "home_widgets" holds one, else the fixed layout.
std::vector<Section> homeSections(const KivorelSplashModel &payload);

// Only 1 selects the landscape form.
bool isLandscapeForm(std::int64_t isLandscape);
// A row shows (with its header) only with a non-empty body.
bool rowShown(const HomeWidget &row);
// "S" + season + "E" + part when either is a non-empty text (the other written "0"), else "".
QString episodeChip(const std::optional<std::string> &season, const std::optional<std::string> &part);
// The history card's line, minutes and ring are the data library's.
using kivorel::historySeasonLine;
using kivorel::Remaining;
using kivorel::remainingOf;
using kivorel::remainingText;
// A landscape title: whole up to 20 UTF-16 units, else its first 20 and "…", never
// ending inside a surrogate pair.
QString landscapeTitle(const QString &title);
// A post id as the title page takes it: numbers in their integer form (1234567, not 1.23457e+06).
QString postIdText(const std::optional<json::Json> &postID);
QString postIdText(const std::optional<json::Number> &postID);

// The fixed presets of the older rows.
QueriesModel suggestionsPreset();
QueriesModel updatedSeriesPreset();
QueriesModel newMoviesPreset();
inline QString suggestionsTitle() { return QStringLiteral("پیشنهادی"); }
inline QString updatedSeriesTitle() { return QStringLiteral("سریال های بروز شده"); }
inline QString newMoviesTitle() { return QStringLiteral("جدیدترین فیلم ها"); }
inline QString historyTitle() { return QStringLiteral("مشاهده ها"); }

// Resets every search filter, then applies the section's preset when it has one.
void applySectionPreset(const Section &section);

// The cards of a section as QML reads them (member names of the poster records, the
// marks as flags and the cut titles).
QVariantList sectionCards(const Section &section, const KivorelSplashModel &payload);

// Where an arrow moves a row: 320 px on (direction 1) or back (-1) from the reading
// start, clamped to the list's range. Works on a ListView's contentX/originX.
double arrowTarget(double contentX, double originX, double contentWidth, double width, int direction, bool rightToLeft);

} // namespace kivorel::catalogue::home
