/*
 * Gives QML the state of one list's page: its arguments, the loaded titles and the save toggle in
 * the header. The state is split over separate change signals, so a change of the loading flag
 * does not make the view fetch the model again. The invokables start the coroutines load() and
 * runToggle() and return at once; results reach QML through the signals.
 */
#pragma once

#include "account/watchlist/fresh_notifier.h"
#include "account/watchlist/numbered_page.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// One list's titles, 20 a page, under a header with the list's save toggle.
class WatchlistItemsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString listId READ listId WRITE setListId NOTIFY argumentsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY argumentsChanged)
    Q_PROPERTY(bool outsideSavedLists READ outsideSavedLists WRITE setOutsideSavedLists NOTIFY argumentsChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY argumentsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool toggleShown READ toggleShown NOTIFY headerChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY headerChanged)
public:
    static QString signInFirstText() { return QStringLiteral("ابتدا وارد حساب کاربری خود شوید"); }

    explicit WatchlistItemsController(QObject *parent = nullptr);
    // Keeps a bare pointer, so the container has to outlive the controller.
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString listId() const { return m_listId; }
    void setListId(const QString &id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool outsideSavedLists() const { return m_outside; }
    void setOutsideSavedLists(bool outside);
    // The list's title, or "لیست تماشا" when it has none.
    QString heading() const;
    bool loading() const { return m_loading; }
    bool empty() const;
    int totalPages() const;
    int page() const { return m_page.page(); }
    QAbstractItemModel *items() const;
    bool toggleShown() const;
    bool saved() const;

    Q_INVOKABLE void open();
    Q_INVOKABLE void pageChosen();
    // Loads nothing; it only has the page bar show this list's page again.
    Q_INVOKABLE void shownAgain() { m_page.showOnBar(); }
    Q_INVOKABLE void toggleSave();
    Q_INVOKABLE QVariant itemAt(int index) const;

    // Public so that a caller can await the end of the work, which open(), pageChosen() and
    // toggleSave() do not offer.
    QCoro::Task<void> load(bool reset);
    QCoro::Task<void> runToggle();

signals:
    void argumentsChanged();
    void changed();
    void itemsChanged();
    void headerChanged();
    void scrollToTop();

private:
    void setLoading(bool loading);
    void watchHeader();

    // Has to stay declared above m_page, whose initializer reads it: members are initialized in
    // the order of declaration.
    state::ProviderContainer *m_container;
    QString m_listId;
    QString m_title;
    // While this is true, a toggle leaves the saved-lists view alone; a page opened from that view
    // has to set it to false.
    bool m_outside = true;
    NumberedPage m_page{m_container};
    bool m_loading = false;
    FreshNotifier<WatchlistItemsNotifier> m_items;
    state::Watch<std::shared_ptr<KivorelWatchListItemsDataProvider>> m_header;
    // A shared pointer, so runToggle() can hold the header past the life of this controller.
    std::shared_ptr<KivorelWatchListItemsDataProvider> m_headerNotifier;
    state::Subscription m_headerListen;
};

} // namespace kivorel::account
