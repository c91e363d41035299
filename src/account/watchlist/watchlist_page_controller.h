#pragma once

#include "account/watchlist/fresh_notifier.h"
#include "account/watchlist/numbered_page.h"
#include "data/models/record_list_model.h"
#include "data/repositories/watchlist/watchlists_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// One directory of list cards, a page at a time: the users' archive (the side bar's page)
// or, with the path "PrivateWatchListv2", the lists the user saved.
class WatchlistPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)
public:
    explicit WatchlistPageController(QObject *parent = nullptr);
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString path() const { return m_path; }
    void setPath(const QString &path);
    bool loading() const { return m_loading; }
    bool empty() const;
    int totalPages() const { return m_totalPages; }
    int page() const { return m_page.page(); }
    QAbstractItemModel *cards() { return &m_rows; }

    // The first load, from page 1.
    Q_INVOKABLE void open();
    // The paginator stored a page: load it.
    Q_INVOKABLE void pageChosen();
    // The page is on top of the stack again.
    Q_INVOKABLE void shownAgain() { m_page.showOnBar(); }
    // True the first time only: the entrance plays once per page.
    Q_INVOKABLE bool startEntrance() { return !std::exchange(m_entranceStarted, true); }
    Q_INVOKABLE QVariant cardAt(int index) const;

    QCoro::Task<void> load(bool reset);

signals:
    void changed();
    void scrollToTop();

private:
    void setLoading(bool loading);
    void showLoaded();

    state::ProviderContainer *m_container;
    QString m_path = kArchiveListPath;
    NumberedPage m_page{m_container};
    bool m_loading = false;
    bool m_entranceStarted = false;
    FreshNotifier<WatchlistNotifier> m_cards;
    // The cards shown, one list for every page: a page that comes changes its rows in
    // place, so the grid keeps its cards and only their texts and images change.
    RecordListModel<watchlists::Results> m_rows;
    int m_totalPages = 1;
};

} // namespace kivorel::account
