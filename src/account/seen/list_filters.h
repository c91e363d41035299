#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"
#include "data/models/kivorel_search_data_model.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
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

// The server filters of one list page: the year fields, the two switches and the pick
// sheet. A change the server reads asks the page to reload; a page that sorts on its own
// takes the sort picks instead.
class ListFilters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A list page owns its filters")
    Q_PROPERTY(QString yearMin READ yearMin WRITE setYearMin NOTIFY changed)
    Q_PROPERTY(QString yearMax READ yearMax WRITE setYearMax NOTIFY changed)
    Q_PROPERTY(bool dubbing READ dubbing NOTIFY changed)
    Q_PROPERTY(bool subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetKind READ sheetKind NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
public:
    explicit ListFilters(QObject *parent = nullptr);
    void setContainer(state::ProviderContainer &container) { m_container = &container; }
    // Sort picks go to sortPicked() rather than to the server's filters.
    void setLocalSort(bool local) { m_localSort = local; }

    QString yearMin() const { return m_yearMin; }
    void setYearMin(const QString &text);
    QString yearMax() const { return m_yearMax; }
    void setYearMax(const QString &text);
    bool dubbing() const;
    bool subtitle() const;
    bool sheetOpen() const { return m_sheet.isOpen(); }
    QString sheetKind() const { return m_sheet.kind(); }
    QVariantList sheetItems() const { return m_sheet.items(); }

    // Enter in a year field.
    Q_INVOKABLE void yearsEntered() { emit reloadWanted(); }
    Q_INVOKABLE void setDubbing(bool on);
    Q_INVOKABLE void setSubtitle(bool on);
    // "sorder", "genre" or "imdb".
    Q_INVOKABLE void openSheet(const QString &kind);
    Q_INVOKABLE void pickSheet(int index);
    Q_INVOKABLE void closeSheet();
    QCoro::Task<void> openSheetNow(QString kind);

signals:
    void changed();
    void sheetChanged();
    // The filters the server reads changed: the page loads its first page again.
    void reloadWanted();
    // A sort picked on a page that sorts on its own.
    void sortPicked(const QString &value);

private:
    state::ProviderContainer *m_container;
    bool m_localSort = false;
    QString m_yearMin;
    QString m_yearMax;
    FilterSheet m_sheet;
};

} // namespace kivorel::account
