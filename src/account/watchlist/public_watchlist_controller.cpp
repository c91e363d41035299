/*
 * Shows the user's public lists and starts their actions: editing, viewing, creating and deleting.
 * load() fetches into a fresh notifier, and sync() copies that notifier's state into the rows as
 * it grows. Creating and editing only open the editor screen, while deleting calls the service and
 * then has the lists fetched again through reloadPublicLists(), which the other public list
 * controllers use too.
 */
#include "account/watchlist/public_watchlist_controller.h"

#include "account/watchlist/watchlist_navigation.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/query_encoding.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

// A list without a type arrives here as an empty text and so counts as series.
QString searchTypeOf(const QString &type)
{
    return type == QLatin1String("1") ? QStringLiteral("movie") : QStringLiteral("serie");
}

// Gives "publicWatchListActions?action=remove&listID=7" for the pairs action/remove and listID/7.
// Only the values are encoded, so the keys must be plain names. No pairs give the bare path.
std::string publicListActionPath(const QList<std::pair<QString, QString>> &query)
{
    std::string path = "publicWatchListActions";
    char sep = '?';
    for (const auto &[key, value] : query) {
        path += sep + key.toStdString() + '=' + encodeQueryValue(value.toStdString());
        sep = '&';
    }
    return path;
}

// The container is taken by reference and used after the coroutine starts, so it must outlive the
// fetch.
QCoro::Task<void> reloadPublicLists(state::ProviderContainer &container)
{
    container.invalidate(publicWatchlistProvider);
    auto notifier = container.read(publicWatchlistProvider(kPublicWatchlistKey));
    co_await notifier->fetchAll();
}

PublicWatchlistController::PublicWatchlistController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_lists([this](bool) { sync(); })
{
}

void PublicWatchlistController::sync()
{
    // The rows follow the notifier: a new notifier starts them over, a longer state adds.
    const auto &lists = m_lists.get() ? m_lists.get()->state() : std::vector<KivorelPublicWatchlistModel>{};
    const auto &shown = m_rows.rows();
    // With A, B shown, a state of A, B, C only adds C and leaves the shown rows alone. A state of
    // A or of B, A is no continuation, so the rows are cleared and filled again.
    const bool prefix = shown.size() <= lists.size() && std::equal(shown.begin(), shown.end(), lists.begin());
    if (!prefix)
        m_rows.clear();
    // The size is read after the possible clear: it is 0 then and the whole state is added,
    // otherwise only the tail.
    m_rows.append(
        std::vector<KivorelPublicWatchlistModel>(lists.begin() + qsizetype(m_rows.rows().size()), lists.end()));
    emit changed();
}

void PublicWatchlistController::open() { spawn(load(), QStringLiteral("public lists load")); }

QCoro::Task<void> PublicWatchlistController::load()
{
    // A second load takes ticket 2, so the first, still holding 1, can no longer end the loading
    // view.
    const quint64 ticket = ++m_ticket;
    // Set before the fresh notifier is made, because that step runs sync(), whose changed() tells
    // the view of it.
    m_loading = true;
    // Page after page while they come back full, so every list can be managed.
    auto loading = FreshNotifier<PublicWatchlistNotifier>::load(
        this, m_lists, *m_container, publicWatchlistProvider(kPublicWatchlistKey),
        [](PublicWatchlistNotifier &n) { return n.fetchAll(); }, [this, ticket] { return ticket == m_ticket; },
        [this] {
            m_loading = false;
            emit changed();
        });
    co_await std::move(loading);
}

void PublicWatchlistController::editItems(int row)
{
    if (row < 0 || row >= int(rows().size()))
        return;
    const auto &list = rows()[std::size_t(row)];
    // Title and description stay empty, as the editor sends them only when it creates a list.
    WatchlistScreens::openEditor(*m_container, QString::fromStdString(list.id.value_or("")), {}, {},
                                 searchTypeOf(QString::fromStdString(list.type.value_or(""))));
}

void PublicWatchlistController::view(int row)
{
    if (row < 0 || row >= int(rows().size()))
        return;
    const auto &list = rows()[std::size_t(row)];
    WatchlistScreens::openItems(*m_container, QString::fromStdString(list.id.value_or("")),
                                QString::fromStdString(list.title.value_or("")), true);
}

// The empty id makes the editor create the list when it saves; nothing is sent to the service
// here.
void PublicWatchlistController::createConfirmed(const QString &title, const QString &description, const QString &type)
{
    WatchlistScreens::openEditor(*m_container, {}, title, description, type);
}

void PublicWatchlistController::deleteList(const QString &listId)
{
    spawn(runDelete(listId), QStringLiteral("public list delete"));
}

// The id is taken by value, since the caller's string may be gone while the request runs.
QCoro::Task<void> PublicWatchlistController::runDelete(QString listId)
{
    QPointer<PublicWatchlistController> self(this);
    auto *container = m_container;
    BusyOverlay::instance().show();
    auto request = apiGet(publicListActionPath(
        {{QStringLiteral("action"), QStringLiteral("remove")}, {QStringLiteral("listID"), listId}}));
    const auto answer = co_await std::move(request);
    if (!answer || !answer->body.is_object())
        co_return;
    // Started on its own, so the answer is handled without waiting for the lists, and a refused
    // delete reloads them too. The container is a parameter and not a capture: the lambda object
    // is gone before its coroutine ends, and captures would go with it.
    spawn(
        [](state::ProviderContainer *c) -> QCoro::Task<void> {
            try {
                co_await reloadPublicLists(*c);
            } catch (const std::exception &e) {
                qDebug().noquote() << "Error: " + QString::fromUtf8(e.what());
            }
        }(container),
        QStringLiteral("public lists reload"));
    DashboardService::refreshUserDetailProvider(*container);
    const auto flag = answer->body.find("flag");
    if (flag != answer->body.end() && flag->is_boolean() && flag->get<bool>()) {
        if (self)
            emit deleted();
        co_return;
    }
    // A refusal says why, or that the service's answer was not understood.
    const auto message = answer->body.find("message");
    // A message that is missing, empty or not a text gives way to the general error.
    SnackMixin::instance().showError(message != answer->body.end() && message->is_string()
                                             && !message->get<std::string>().empty()
                                         ? QString::fromStdString(message->get<std::string>())
                                         : QStringLiteral("خطای ناشناخته از سرور"));
}

} // namespace kivorel::account
