/*
 * Shows the shared notifications answer as list rows for QML and marks a clicked row read on the
 * server. The constructor watches the provider and calls update() once; each change the watch
 * reports calls it again, so the rows and stateChanged follow the provider's state. A click sends
 * the card's id through markRead(). A positive answer invalidates the provider instead of editing
 * the row, which leaves the read mark to the next answer.
 */
#include "catalogue/home/notifications_controller.h"

#include "core/storage/local_storage_core.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::catalogue {

namespace {
state::ProviderContainer &providers() { return state::ProviderContainer::instance(); }
QString qs(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }
} // namespace

// Keeps "seen" twice: `read` is what the card shows, `seen` keeps absent apart from false. An
// entry without "seen" looks unread, yet click() sends nothing for it.
NotificationCard NotificationCard::from(const notifications::Items &item)
{
    NotificationCard card;
    card.id = qs(item.id);
    card.title = qs(item.title);
    card.date = qs(item.date);
    card.content = qs(item.content);
    card.seen = item.seen;
    card.read = item.seen.value_or(false);
    return card;
}

NotificationsController::NotificationsController(QObject *parent)
    : QObject(parent), m_items(new RecordListModel<NotificationCard>(this))
{
    // A failed fetch is not kept: this opening asks again. A good answer stays for the run.
    if (providers().contains(kivorelNotificationsDataProvider)
        && providers().read(kivorelNotificationsDataProvider).hasError())
        providers().invalidate(kivorelNotificationsDataProvider);
    // The callback tests a weak pointer, so a change reported after the page is gone does nothing.
    QPointer<NotificationsController> self(this);
    m_watch = providers().watch(kivorelNotificationsDataProvider, [self] {
        if (self)
            self->update();
    });
    // Shows what the provider already holds, without waiting for its next change.
    update();
}

NotificationsController::~NotificationsController() = default;

// A refetch that still carries the earlier value is not loading, so the cards stay in view
// meanwhile. An error wins over a kept value: failed() is then true and ready() false.
bool NotificationsController::loading() const { return m_watch.state().isLoading() && !m_watch.state().hasValue(); }
bool NotificationsController::failed() const { return m_watch.state().hasError(); }
bool NotificationsController::ready() const { return !failed() && m_watch.state().hasValue(); }

void NotificationsController::update()
{
    // While loading or after a failure the rows stay as they were; stateChanged is still emitted
    // below.
    if (ready()) {
        const auto &model = m_watch.state().value();
        std::vector<NotificationCard> cards;
        if (model.items) {
            for (const auto &item : *model.items)
                cards.push_back(NotificationCard::from(item));
        }
        // The count of the answer shown last, stored each time the list is built.
        LocalStorageCore().save(QString::fromLatin1(LocalStorageCore::kSeenNotifications), int(cards.size()));
        // With an equal count the rows are compared by position and replaced only where they
        // differ: 5 cards with one newly read cost one replace and no reset of the list. Another
        // count rebuilds the whole list.
        if (cards.size() == m_items->rows().size()) {
            for (std::size_t i = 0; i < cards.size(); ++i) {
                if (!(cards[i] == m_items->rows()[i]))
                    m_items->replace(int(i), cards[i]);
            }
        } else {
            m_items->clear();
            m_items->append(std::move(cards));
        }
    }
    emit stateChanged();
}

void NotificationsController::click(int index)
{
    if (index < 0 || index >= m_items->count())
        return;
    const NotificationCard &card = m_items->rows()[std::size_t(index)];
    // An empty optional differs from one holding false, so both an absent and a true "seen" return
    // here.
    if (card.seen != std::optional<bool>(false))
        return;
    spawn(markRead(card.id), QStringLiteral("mark notification read"));
}

// Takes the id by value: the coroutine outlives click(), and a refresh may meanwhile drop the row
// the id came from.
QCoro::Task<void> NotificationsController::markRead(QString id)
{
    QPointer<NotificationsController> self(this);
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiPost("notification_read", {{"notification_id", id.toStdString()}});
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Mark as read failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    // The page may have closed during the wait; the answer is then dropped without a message.
    if (!self)
        co_return;
    if (!answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    const auto &body = answer->body;
    const auto flag = body.find("flag");
    // An answer without a boolean "flag" ends quietly; only an explicit false leads to the error
    // message below.
    if (flag == body.end() || !flag->is_boolean())
        co_return;
    if (flag->get<bool>()) {
        providers().invalidate(kivorelNotificationsDataProvider);
        co_return;
    }
    const auto message = body.find("message");
    SnackMixin::instance().showError(message != body.end() && message->is_string()
                                         ? QString::fromStdString(message->get<std::string>())
                                         : SnackMixin::unexpectedErrorText());
}

} // namespace kivorel::catalogue
