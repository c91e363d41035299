#pragma once

#include "account/watchlist/fresh_notifier.h"
#include "data/models/record_list_model.h"
#include "data/repositories/watchlist/public_watchlist_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// "type" "1" is a list of films; anything else a list of series.
QString searchTypeOf(const QString &type);
// The query of a public-list action, in the order the service reads it.
std::string publicListActionPath(const QList<std::pair<QString, QString>> &query);

// The user's own public lists as a table, with their actions and the create button.
class PublicWatchlistController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *lists READ lists CONSTANT)
public:
    explicit PublicWatchlistController(QObject *parent = nullptr);
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    bool loading() const { return m_loading; }
    bool empty() const { return !m_loading && m_rows.rows().empty(); }
    QAbstractItemModel *lists() { return &m_rows; }
    const std::vector<KivorelPublicWatchlistModel> &rows() const { return m_rows.rows(); }

    Q_INVOKABLE void open();
    // "ویرایش آیتم ها": the editor over the list's titles.
    Q_INVOKABLE void editItems(int row);
    // "مشاهده": the list's items page.
    Q_INVOKABLE void view(int row);
    // The create dialog's result: the editor for a new list.
    Q_INVOKABLE void createConfirmed(const QString &title, const QString &description, const QString &type);
    // "حذف" in the confirmation alert.
    Q_INVOKABLE void deleteList(const QString &listId);

    QCoro::Task<void> load();
    QCoro::Task<void> runDelete(QString listId);

signals:
    void changed();
    // The delete went through: the alert closes.
    void deleted();

private:
    void sync();

    state::ProviderContainer *m_container;
    bool m_loading = false;
    quint64 m_ticket = 0;
    RecordListModel<KivorelPublicWatchlistModel> m_rows;
    FreshNotifier<PublicWatchlistNotifier> m_lists;
};

// Reloads the user's public lists after a change (every key thrown away, "1" fetched
// anew); the watching table follows.
QCoro::Task<void> reloadPublicLists(state::ProviderContainer &container);

} // namespace kivorel::account
