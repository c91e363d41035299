#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"
#include "data/repositories/search/search_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kivorel::catalogue {

// A sort, genre or IMDb label or value as the pick sheet shows and writes it: one
// trailing "0" removed ("70" -> "7", "100" -> "10", "0" -> "").
QString dropTrailingZero(const QString &text);

// What a pick of the preset pages' sheet writes into the global filters: "sorder" the
// sort order, "genre" the genre (on the genre page after a full reset), "imdb" the
// IMDb minimum with the maximum back to "10".
enum class SheetOwner { Query, Genre, Archive };
void applySheetPick(SheetOwner owner, const QString &kind, const QString &value);

// The preset lists' common part (preset-query, genre and archive pages): one member
// of searchProvider per page instance, the reload, the pick sheet and the results.
class ListingController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetKind READ sheetKind NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
public:
    ~ListingController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    bool loading() const { return m_loading; }
    bool empty() const;
    QAbstractItemModel *results() const;
    int totalPages() const;
    bool sheetOpen() const { return m_sheetOpen; }
    QString sheetKind() const { return m_sheetKind; }
    QVariantList sheetItems() const;
    search::SearchKey key() const;

    // After the first frame.
    Q_INVOKABLE virtual void open() = 0;
    // The page's one reload: from page 1 when asked, else at the paginator's page.
    Q_INVOKABLE void onReturnFromSearchOptions(bool firstPage);
    virtual QCoro::Task<void> load(bool firstPage);

    // "sorder", "genre" or "imdb": waits for the search options, then opens the sheet.
    Q_INVOKABLE void openSheet(const QString &kind);
    QCoro::Task<void> runOpenSheet(QString kind);
    Q_INVOKABLE void pickSheet(int index);
    Q_INVOKABLE void closeSheet();

    Q_INVOKABLE QVariant itemAt(int index) const;

    // True the first time only: the entrance plays once per page, not per load or tab
    // (the genre page has none and never asks).
    Q_INVOKABLE bool startEntrance() { return !std::exchange(m_entranceStarted, true); }

signals:
    void changed();
    void resultsChanged();
    void sheetChanged();
    void filtersChanged();
    void scrollToTop();

protected:
    ListingController(QString owner, SheetOwner sheetOwner, QObject *parent);
    // The query of this page at a page number.
    virtual search::SearchQuery query(int page) const = 0;
    // Before a reload reads the globals (the query page stores its years here).
    virtual void beforeLoad() { }
    // Whether the reload shows the loading placeholder (the genre page's only at first).
    virtual bool showsLoadingOnReload() const { return true; }
    // Whether the list goes back to its top once a reload is shown.
    virtual bool scrollsAfterReload() const { return true; }
    // Drops the page's list and starts a fresh, empty one.
    void renew();
    void setLoading(bool loading);
    state::ProviderContainer &container() const { return *m_container; }
    void setListKey(const QString &text) { m_listText = text; }

private:
    state::ProviderContainer *m_container;
    QString m_owner;
    SheetOwner m_sheetOwner;
    quint64 m_serial;
    QString m_listText;
    bool m_attached = false;
    bool m_loading = false;
    bool m_entranceStarted = false;
    quint64 m_loadTicket = 0;
    bool m_sheetOpen = false;
    QString m_sheetKind;
    std::vector<CastItem> m_sheet;
    quint64 m_sheetRequest = 0;
    std::shared_ptr<search::SearchNotifier> m_notifier;
    state::Watch<std::shared_ptr<search::SearchNotifier>> m_watch;
};

} // namespace kivorel::catalogue
