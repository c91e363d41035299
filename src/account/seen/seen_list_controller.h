#pragma once

#include "account/seen/list_filters.h"
#include "core/state/provider.h"
#include "data/models/kivorel_seen_model.h"
#include "data/repositories/watchlist/seen_card.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace kivorel::account {

namespace seen_list {
// The history page to load: the seen page's own number, apart from the page bar's.
inline const state::StateProvider<int> currentPageProvider{{.name = "seenCurrentPageProvider"}, 1};
} // namespace seen_list

// The seen page: one page of the watch history at a time under the shared server filters,
// its cards, resume and delete. Signed out it loads nothing.
class SeenListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSignedIn READ isSignedIn WRITE setIsSignedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The loading view: a load runs and no entry is shown.
    Q_PROPERTY(bool showLoading READ showLoading NOTIFY changed)
    // The empty placeholder in place of the grid (the header and filters stay).
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)
    Q_PROPERTY(int hoveredCard READ hoveredCard WRITE setHoveredCard NOTIFY hoveredCardChanged)
    Q_PROPERTY(kivorel::account::ListFilters *filters READ filters CONSTANT)
public:
    explicit SeenListController(QObject *parent = nullptr);
    ~SeenListController() override;
    void setContainer(state::ProviderContainer &container);

    bool isSignedIn() const { return m_signedIn; }
    void setIsSignedIn(bool signedIn);
    bool loading() const { return m_loading; }
    bool showLoading() const { return m_loading && m_shown.empty(); }
    bool empty() const { return !m_loading && m_shown.empty(); }
    int totalPages() const;
    int page() const { return m_page; }
    QAbstractItemModel *cards() const { return m_cards; }
    int hoveredCard() const { return m_hovered; }
    void setHoveredCard(int index);
    ListFilters *filters() const { return m_filters; }

    // The first load (the page's timer): page 1; signed out, nothing.
    Q_INVOKABLE void open();
    // The signed-out placeholder's button: the sign-in page.
    Q_INVOKABLE void signIn();
    // The page bar stored a page: this list takes it and loads it.
    Q_INVOKABLE void pageChosen();
    // Back on top of the stack: the bar shows this list's page again.
    Q_INVOKABLE void shownAgain();
    // True the first time only: the entrance plays once per page.
    Q_INVOKABLE bool startEntrance() { return !std::exchange(m_entranceStarted, true); }
    Q_INVOKABLE void resume(int index);
    Q_INVOKABLE void deleteItem(const QString &postID, int index);

    // One history page under the filters of the moment (page 1 when reset); awaitable.
    QCoro::Task<void> load(bool reset);

signals:
    void changed();
    void hoveredCardChanged();

private:
    void reload();
    void sync();
    void setLoading(bool loading);

    state::ProviderContainer *m_container;
    bool m_signedIn = false;
    bool m_loading = false;
    bool m_entranceStarted = false;
    int m_page = 1;
    int m_hovered = -1;
    quint64 m_ticket = 0;
    ListFilters *m_filters;
    HistoryCardsModel *m_cards;
    std::vector<seen::Result> m_shown;
    std::shared_ptr<SeenNotifier> m_notifier;
    state::Watch<std::shared_ptr<SeenNotifier>> m_watch;
};

} // namespace kivorel::account
