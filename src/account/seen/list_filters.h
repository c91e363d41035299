#pragma once

#include "models/cast_item.h"
#include "models/kivorel_search_data_model.h"
#include "state/provider.h"

#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

// The server filters of the watch history and the wishlist: their pick sheets, year
// fields and switches all write the process-wide search filters.
namespace kivorel::account {

// A sheet label or an IMDb value with every "0" taken out ("70" -> "7", "10" -> "1").
QString withoutZeros(const QString &text);

// The options of a sheet kind: "sorder" the sort orders, "genre" the genres, "imdb" the
// scores. None for another kind or a list the settings lack.
std::optional<std::vector<CastItem>> filterSheetOptions(const search::KivorelSearchDataModel &settings,
                                                        const QString &kind);

// What a pick writes: "sorder" the sort order, "genre" the genre, "imdb" the IMDb minimum
// (without its zeros) with the maximum "10".
void applyFilterPick(const QString &kind, const QString &value);

// A switch is on when its filter holds "yes"; off leaves it none, so its key is not sent.
bool switchOn(const std::optional<QString> &filter);
void setSwitch(std::optional<QString> &filter, bool on);

// The options of a sheet kind from the search settings (fetched once per run); none when
// the settings fail or lack the list.
QCoro::Task<std::optional<std::vector<CastItem>>> loadSheetOptions(state::ProviderContainer &container, QString kind);

// One page's pick sheet: the options of the kind last opened, while it is open.
class FilterSheet {
public:
    // An open starts: its number, which a later open or close makes stale.
    quint64 begin() { return ++m_request; }
    // The options arrived: the sheet opens unless they are none or the open is stale.
    bool show(quint64 request, const QString &kind, std::optional<std::vector<CastItem>> options);
    void close()
    {
        ++m_request;
        m_open = false;
    }
    bool isOpen() const { return m_open; }
    QString kind() const { return m_kind; }
    // {label (without zeros), value} for the sheet's grid.
    QVariantList items() const;
    // The option at a place of the open sheet.
    std::optional<CastItem> at(int index) const;

private:
    quint64 m_request = 0;
    bool m_open = false;
    QString m_kind;
    std::vector<CastItem> m_options;
};

} // namespace kivorel::account
