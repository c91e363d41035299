/*
 * Holds the draft of one comment or reply and sends it. openFor starts a fresh draft, the setters
 * edit it, and send runs a coroutine that checks the length, calls the comments service and then
 * either closes the sheet or shows an error in it. Views follow the changed() signal.
 */
#include "details/comments/comment_composer.h"

#include "core/state/provider_container.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"

#include <QPointer>

namespace kivorel::details {

// Discards any earlier draft, including its spoiler mark and error, so text never carries over to
// another reply.
void CommentComposer::openFor(const QString &replyID, const QString &replyName)
{
    m_open = true;
    m_replyID = replyID;
    m_replyName = replyName;
    m_text.clear();
    m_spoiler = false;
    m_error = false;
    m_message.clear();
    emit changed();
}

void CommentComposer::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit changed();
}

void CommentComposer::toggleSpoiler()
{
    m_spoiler = !m_spoiler;
    emit changed();
}

void CommentComposer::close()
{
    if (!m_open)
        return;
    m_open = false;
    emit changed();
}

void CommentComposer::fail(const QString &message)
{
    m_error = true;
    m_message = message;
    emit changed();
}

void CommentComposer::send()
{
    if (!m_open)
        return;
    spawn(runSend(), QStringLiteral("send a comment"));
}

QCoro::Task<void> CommentComposer::runSend()
{
    // Spaces count: nothing is trimmed.
    if (m_text.size() < 3) {
        fail(checkFieldsText());
        co_return;
    }
    QPointer<CommentComposer> self(this);
    BusyOverlay::instance().show();
    m_error = false;
    m_message.clear();
    emit changed();
    const auto service = state::ProviderContainer::instance().read(commentsServiceProvider);
    // An error of the HTTP core or an unreadable reply ends the send here: the sheet
    // stays as it was and the error reaches the log.
    auto sending = service->sendComment(m_text, m_spoiler ? 1 : 0, m_postID, m_replyID);
    const CommentsResult result = co_await std::move(sending);
    // The composer may be destroyed or closed during the wait; the result is then dropped without
    // a message.
    if (!self || !self->m_open)
        co_return;
    // Success is the presence of `flag`, whatever its value.
    if (result.flag.has_value()) {
        SnackMixin::instance().showSuccess(QString::fromStdString(result.message.value_or(std::string())));
        close();
        co_return;
    }
    fail(result.message ? QString::fromStdString(*result.message) : checkFieldsText());
}

} // namespace kivorel::details
