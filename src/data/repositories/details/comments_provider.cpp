/*
 * Fetches a title's comments page by page and keeps them in step in two places: the state's list
 * and the row model for a view. Pages come from a direct fetchComments call or from the view's
 * scrolling, which goes through the fetcher set in the constructor. Both lists get the same pages
 * in the same order, so an index in one fits the other.
 */
#include "data/repositories/details/comments_provider.h"

#include "data/repositories/api_call.h"

#include <QDebug>
#include <QVariantMap>

namespace kivorel {

QCoro::Task<std::vector<KivorelCommentsModel>> kivorelCommentsData(QString postId, qint64 page)
{
    const auto answer = co_await apiGet(kivorelCommentsPath(postId.toStdString(), page));
    co_return kivorelCommentsFromAnswer(answer);
}

CommentsNotifier::CommentsNotifier(const QString &postId) : m_postId(postId)
{
    m_model.setFetcher([this] { return !m_fetching && canFetchMore(); },
                       [this] {
                           // Set before the request starts, so another scroll during the wait
                           // finds the fetcher closed.
                           m_fetching = true;
                           // The notifier comes in as a parameter because parameters are kept in
                           // the coroutine's frame, while captures would die with this lambda when
                           // the callback returns.
                           auto next = [](CommentsNotifier *self) -> QCoro::Task<void> {
                               const auto alive = self->guard();
                               co_await self->fetchComments(self->m_postId, self->m_nextPage);
                               // fetchComments catches request errors, so the flag is cleared
                               // after a failed page too, and the next scroll asks for the same
                               // page again.
                               if (alive)
                                   self->m_fetching = false;
                           };
                           auto running = next(this); // runs on by itself; the guard covers its end
                       });
}

QCoro::Task<void> CommentsNotifier::fetchComments(QString postId, qint64 page)
{
    if (!m_comments.canFetchMore())
        co_return;
    const auto alive = guard();
    std::vector<KivorelCommentsModel> fetched;
    try {
        fetched = co_await kivorelCommentsData(postId, page);
    } catch (const std::exception &e) {
        qDebug().noquote() << e.what();
        co_return;
    } catch (...) {
        qDebug().noquote() << "An unexpected error occurred";
        co_return;
    }
    // Thrown away (invalidated) while waiting: the new holder starts from its own page 1.
    if (!alive)
        co_return;
    m_nextPage = page + 1;
    // The row model has to take the page before the next line moves the comments out of it.
    m_model.append(fetched);
    m_comments.append(std::move(fetched));
    setState(m_comments.comments());
}

bool CommentsNotifier::setCommentCounts(const QString &commentID, std::int64_t like, std::int64_t dislike)
{
    const int top = m_comments.setCounts(commentID.toStdString(), like, dislike);
    if (top < 0)
        return false;
    // The whole top-level row is replaced, even when only a nested reply changed, since replies
    // are part of their comment's record.
    m_model.replace(top, m_comments.comments()[std::size_t(top)]);
    setState(m_comments.comments());
    return true;
}

QVariant commentsToQml(const std::vector<KivorelCommentsModel> &comments)
{
    QVariantList list;
    list.reserve(qsizetype(comments.size()));
    for (const auto &c : comments)
        list.push_back(record::toMap(c));
    return list;
}

} // namespace kivorel
