#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"
#include "data/repositories/search/search_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace kivorel::catalogue {

// The search page: the hits of its text under every global filter, the filter bar
// (type, genre, three switches) and the numbered pages. Each page holds its own
// member of searchProvider, keyed by the page as well as the text, so a page
// pushed over another with the same text leaves the lower one's list alone.
class SearchPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString title READ title NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY filtersChanged)
    Q_PROPERTY(QString genreText READ genreText NOTIFY filtersChanged)
    Q_PROPERTY(bool dubbing READ dubbing NOTIFY filtersChanged)
    Q_PROPERTY(bool subtitle READ subtitle NOTIFY filtersChanged)
    Q_PROPERTY(bool online READ online NOTIFY filtersChanged)
    Q_PROPERTY(bool genreSheetOpen READ genreSheetOpen NOTIFY genreSheetChanged)
    Q_PROPERTY(QVariantList genreOptions READ genreOptions NOTIFY genreSheetChanged)
public:
    explicit SearchPageController(QObject *parent = nullptr);
    ~SearchPageController() override;
    // Tests point it at their own container.
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString title() const;
    bool loading() const { return m_loading; }
    bool empty() const;
    QAbstractItemModel *results() const;
    int totalPages() const;
    int typeIndex() const { return m_typeIndex; }
    QString genreText() const;
    bool dubbing() const;
    bool subtitle() const;
    bool online() const;
    bool genreSheetOpen() const { return m_genreSheetOpen; }
    QVariantList genreOptions() const;
    // The member of searchProvider this page holds.
    search::SearchKey key() const;

    // After the first frame: a fresh list, then page 1.
    Q_INVOKABLE void open();
    // The one load routine: from page 1 when asked, else at the current page.
    Q_INVOKABLE void onReturnFromSearchOptions(bool firstPage);
    QCoro::Task<void> load(bool firstPage);

    // "همه", "فیلم", "سریال": none, "movie", "serie"; nothing reloads.
    Q_INVOKABLE void pickType(int index);
    // "dubbing", "subtitle" or "online": "yes" when turned on, the empty text when off.
    Q_INVOKABLE void toggle(const QString &key);
    Q_INVOKABLE void openGenreSheet();
    QCoro::Task<void> runOpenGenreSheet();
    Q_INVOKABLE void pickGenre(int index);
    Q_INVOKABLE void closeGenreSheet();
    // The filter dialog over the page's window; a true answer reloads from page 1.
    Q_INVOKABLE void showFiltersScreen(QObject *context);
    QCoro::Task<void> runFilters(QObject *context);

    // One hit as the poster cards read it.
    Q_INVOKABLE QVariant itemAt(int index) const;

signals:
    void textChanged();
    void changed();
    void resultsChanged();
    void filtersChanged();
    void genreSheetChanged();
    // Asks the view to scroll to the top (100 ms after a load, in 300 ms).
    void scrollToTop();

private:
    void attach();

    state::ProviderContainer *m_container;
    quint64 m_serial;
    QString m_text;
    bool m_opened = false;
    bool m_loading = false;
    int m_shownTotal = 1; // the total the paginator shows while a load runs
    quint64 m_loadTicket = 0;
    int m_typeIndex = 0;
    bool m_genreSheetOpen = false;
    std::vector<CastItem> m_genres;
    quint64 m_genreRequest = 0;
    std::shared_ptr<search::SearchNotifier> m_notifier;
    state::Watch<std::shared_ptr<search::SearchNotifier>> m_watch;
};

} // namespace kivorel::catalogue
