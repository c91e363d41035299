#pragma once

#include "account/seen/list_filters.h"
#include "account/watchlist/numbered_page.h"
#include "account/watchlist/watchlist_page_controller.h"
#include "core/state/provider.h"
#include "data/models/kivorel_wishlist_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/watchlist/wishlist_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace kivorel::account {

// The loaded wishlist page narrowed by the type chip (1 films, 2 series, else all) and
// ordered by the local sort: "1" release text, "2" "percent_like" as a whole number,
// "3" to "6" "rate" as a decimal, each descending and stable; any other value keeps the
// server's order. Unreadable numbers count 0.
std::vector<wishlist::Results> filteredAndSortedWishlist(const std::vector<wishlist::Results> &loaded, int typeIndex,
                                                         const QString &sortValue);

// One poster card of the wishlist grid, read by the poster cards by name.
struct WishlistCard {
    Q_GADGET
    Q_PROPERTY(QString postID MEMBER postID)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(bool film MEMBER film)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QVariant rate MEMBER rate)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString dubbed MEMBER dubbed)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString release MEMBER release)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString part MEMBER part)
    Q_PROPERTY(QString season MEMBER season)
    Q_PROPERTY(QString percentLike MEMBER percentLike)
    Q_PROPERTY(QString online MEMBER online)
    Q_PROPERTY(QString plot MEMBER plot)
public:
    QString postID;
    QString type;
    bool film = false; // "type" is "Movies"
    QString image;
    QVariant rate; // null when absent
    QString title;
    QString dubbed;
    QString status;
    QString release;
    QString subtitle;
    QString part;
    QString season;
    QString percentLike;
    QString online;
    QString plot;

    static WishlistCard from(const wishlist::Results &entry);
};

// The wishlist page: one server page under the shared server filters, narrowed and
// ordered on the page, its deletes, and the view of the lists the user saved. Signed
// out it sends nothing.
class WishlistController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSignedIn READ isSignedIn WRITE setIsSignedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The loaded page holds no entry: the placeholder in place of the grid.
    Q_PROPERTY(bool emptyPage READ emptyPage NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QString count READ count NOTIFY changed)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY viewChanged)
    Q_PROPERTY(QString sortValue READ sortValue NOTIFY viewChanged)
    Q_PROPERTY(QVariantList types READ types CONSTANT)
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)
    Q_PROPERTY(WatchlistPageController *savedLists READ savedLists CONSTANT)
    // The server filters; the sort picks order the loaded page.
    Q_PROPERTY(kivorel::account::ListFilters *filters READ filters CONSTANT)
public:
    static constexpr int kSavedListsType = 3;

    explicit WishlistController(QObject *parent = nullptr);
    ~WishlistController() override;
    void setContainer(state::ProviderContainer &container);

    bool isSignedIn() const { return m_signedIn; }
    void setIsSignedIn(bool signedIn);
    bool loading() const { return m_loading; }
    bool emptyPage() const;
    int totalPages() const;
    int page() const { return m_page.page(); }
    QString count() const;
    int typeIndex() const { return m_typeIndex; }
    QString sortValue() const { return m_sortValue; }
    QVariantList types() const;
    QAbstractItemModel *cards() const { return m_cards; }
    const std::vector<WishlistCard> &shownCards() const { return m_cards->rows(); }
    WatchlistPageController *savedLists() const { return m_savedLists; }
    ListFilters *filters() const { return m_filters; }

    // The first load (the page's timer): page 1; signed out, nothing.
    Q_INVOKABLE void open();
    // The signed-out placeholder's button: the sign-in page.
    Q_INVOKABLE void signIn();
    // The page bar stored a page: the view shown loads it.
    Q_INVOKABLE void pageChosen();
    // Back on top of the stack: the bar shows the page of the view shown.
    Q_INVOKABLE void shownAgain();
    Q_INVOKABLE bool startEntrance() { return !std::exchange(m_entranceStarted, true); }
    // A type chip: 0 to 2 narrow the loaded page, 3 shows the saved lists (loading page 1).
    Q_INVOKABLE void chooseType(int index);
    Q_INVOKABLE void deleteItem(const QString &postID);
    // The card shown at a place, for the poster cards.
    Q_INVOKABLE QVariant cardAt(int index) const;

    // One wishlist page under the filters of the moment (page 1 when reset); awaitable.
    QCoro::Task<void> load(bool reset);
    QCoro::Task<void> removeFromWatchList(QString postID);

signals:
    void changed();
    void viewChanged();
    void scrollToTop();

private:
    void reload();
    void rebuildCards();
    void setLoading(bool loading);

    state::ProviderContainer *m_container;
    bool m_signedIn = false;
    bool m_loading = false;
    bool m_entranceStarted = false;
    int m_typeIndex = 0;
    QString m_sortValue = QStringLiteral("all");
    ListFilters *m_filters;
    NumberedPage m_page{m_container};
    quint64 m_ticket = 0;
    RecordListModel<WishlistCard> *m_cards;
    WatchlistPageController *m_savedLists;
    std::shared_ptr<WishlistNotifier> m_notifier;
    state::Watch<std::shared_ptr<WishlistNotifier>> m_watch;
};

} // namespace kivorel::account
