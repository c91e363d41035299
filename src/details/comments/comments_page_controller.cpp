/*
 * Keeps the rows of a title's comments in step with the list held by a shared notifier. open()
 * starts watching that notifier, and sync() carries its state into the row model, remaking only
 * rows whose comment differs. Likes write the returned counts into the notifier rather than into
 * the rows. The watch callback and the coroutines hold the controller weakly, since the page may
 * be gone by the time they run on.
 */
#include "details/comments/comments_page_controller.h"

#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"

#include <QPointer>

namespace kivorel::details {

namespace {
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }
} // namespace

// Recurses one level deeper per call and stores each reply as a map, since a row keeps its replies
// in a QVariantList. With a cap of 2, rows at depths 0 and 1 take their replies along, while a row
// at depth 2 keeps an empty list.
CommentRow CommentRow::of(const KivorelCommentsModel &c, int depth)
{
    CommentRow row;
    row.commentID = QString::fromStdString(c.commentID);
    row.commentAuthor = QString::fromStdString(c.commentAuthor);
    row.commentContent = QString::fromStdString(c.commentContent);
    row.commentDate = QString::fromStdString(c.commentDate);
    row.commentLike = c.commentLike;
    row.commentDislike = c.commentDislike;
    row.spoiler = c.spoil == "1";
    row.replayname = QString::fromStdString(c.replayname);
    row.isReplyTo = c.commentParent != 0;
    // The reader refuses deeper threads; the view keeps to the same cap.
    if (depth < KivorelCommentsModel::kMaxReplyDepth) {
        for (const auto &reply : c.replies)
            row.replies.push_back(of(reply, depth + 1).toMap());
    }
    return row;
}

QVariantMap CommentRow::toMap() const
{
    return {{QStringLiteral("commentID"), commentID},
            {QStringLiteral("commentAuthor"), commentAuthor},
            {QStringLiteral("commentContent"), commentContent},
            {QStringLiteral("commentDate"), commentDate},
            {QStringLiteral("commentLike"), commentLike},
            {QStringLiteral("commentDislike"), commentDislike},
            {QStringLiteral("spoiler"), spoiler},
            {QStringLiteral("replayname"), replayname},
            {QStringLiteral("isReplyTo"), isReplyTo},
            {QStringLiteral("replies"), replies}};
}

CommentsPageController::CommentsPageController(QObject *parent) : QObject(parent) { }

CommentsPageController::~CommentsPageController() = default;

void CommentsPageController::setPostID(const QString &postID)
{
    if (m_postID == postID)
        return;
    m_postID = postID;
    m_composer.setPostID(postID);
    emit postIDChanged();
}

void CommentsPageController::setIsLoggedIn(bool signedIn)
{
    if (m_isLoggedIn == signedIn)
        return;
    m_isLoggedIn = signedIn;
    emit isLoggedInChanged();
}

// Takes effect once. The watch is bound to the post id held at this moment, so setPostID() has to
// come first.
void CommentsPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    QPointer<CommentsPageController> self(this);
    m_notifier = container().watch(commentsProvider(m_postID), [self] {
        if (self)
            self->sync();
    });
    sync();
}

std::shared_ptr<CommentsNotifier> CommentsPageController::notifier() const
{
    return m_notifier ? m_notifier.state() : nullptr;
}

// m_source[i] is the comment that row i was made from, so both lists must change together. With 20
// comments shown and 40 in the notifier, indexes 0 to 19 are compared and replaced where they
// differ, then 20 to 39 go in as one append.
void CommentsPageController::sync()
{
    const auto current = notifier();
    const std::vector<KivorelCommentsModel> empty;
    const auto &list = current ? current->state() : empty;
    // A fresh notifier (the title opened again) starts its own list.
    if (current != m_shown) {
        // m_shown owns the notifier it points to, so a new notifier cannot reuse the old one's
        // address and pass for it in the comparison above.
        m_shown = current;
        m_rows.clear();
        m_source.clear();
    }
    const std::size_t kept = std::min(list.size(), m_source.size());
    for (std::size_t i = 0; i < kept; ++i) {
        if (list[i] == m_source[i])
            continue;
        m_source[i] = list[i];
        m_rows.replace(int(i), CommentRow::of(list[i]));
    }
    if (list.size() > m_source.size()) {
        std::vector<CommentRow> more;
        more.reserve(list.size() - m_source.size());
        for (std::size_t j = m_source.size(); j < list.size(); ++j) {
            more.push_back(CommentRow::of(list[j]));
            m_source.push_back(list[j]);
        }
        m_rows.append(std::move(more));
    }
    emit changed();
}

// Offers more only while the loaded pages add up to full ones. With nextPage() at 3, two pages are
// loaded and the list must hold at least two pages' worth; one comment fewer hides the control.
bool CommentsPageController::showMore() const
{
    const auto n = notifier();
    if (m_loading || !n || m_rows.rows().empty())
        return false;
    // The pages loaded are what the notifier holds, however often the section was built.
    const qint64 pages = n->nextPage() - 1;
    return qint64(n->state().size()) >= pages * qint64(kCommentsPerPage);
}

void CommentsPageController::loadMore() { spawn(_loadMore(), QStringLiteral("more comments")); }

QCoro::Task<void> CommentsPageController::_loadMore()
{
    if (m_loading)
        co_return;
    const auto n = notifier();
    if (!n)
        co_return;
    QPointer<CommentsPageController> self(this);
    // Set before the first suspension, so a second call during the fetch returns at the check
    // above, and showMore() turns false meanwhile.
    m_loading = true;
    emit changed();
    auto fetch = n->fetchComments(m_postID, n->nextPage());
    co_await std::move(fetch);
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

void CommentsPageController::reply(const QString &commentID, const QString &author)
{
    if (!m_isLoggedIn) {
        SnackMixin::instance().showError(signInToCommentText());
        return;
    }
    _buildSendCommentModal(commentID, author);
}

void CommentsPageController::_buildSendCommentModal(const QString &replyID, const QString &author)
{
    m_composer.openFor(replyID, author);
}

void CommentsPageController::likeComment(const QString &commentID, bool like)
{
    spawn(runCommentLike(commentID, like), QStringLiteral("like a comment"));
}

// The id is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<void> CommentsPageController::runCommentLike(QString commentID, bool like)
{
    // The stored session decides, not the flag the page was built with.
    if (!JwtTokenHelper().existJwtToken()) {
        SnackMixin::instance().showError(signInFirstText());
        co_return;
    }
    QPointer<CommentsPageController> self(this);
    const auto n = notifier();
    BusyOverlay::instance().show();
    auto send = apiPostOrdered("commentLike", commentLikeBody(commentID, like));
    const json::MaybeAnswer answer = co_await std::move(send);
    const CommentLikeOutcome outcome = commentLikeOutcome(answer, like);
    // The coroutine shares ownership of the notifier, so new counts reach it even if the page
    // closed during the request. A refusal is shown only while the controller still exists.
    if (outcome.kind == CommentLikeOutcome::Kind::Counts && n)
        n->setCommentCounts(commentID, outcome.like, outcome.dislike);
    if (self && outcome.kind == CommentLikeOutcome::Kind::Refused)
        SnackMixin::instance().showError(outcome.message);
}

} // namespace kivorel::details
