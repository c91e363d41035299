#include "repositories/details/comments_provider.h"

#include "repositories/api_call.h"

#include <QDebug>
#include <QVariantMap>

namespace kivorel {

QCoro::Task<std::vector<KivorelCommentsModel>> kivorelCommentsData(QString postId, qint64 page)
{
    const auto answer = co_await apiGet(kivorelCommentsPath(postId.toStdString(), page));
    co_return kivorelCommentsFromAnswer(answer);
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
    m_comments.append(std::move(fetched));
    setState(m_comments.comments());
}

namespace {
QVariantMap commentToQml(const KivorelCommentsModel &c)
{
    QVariantList replies;
    replies.reserve(qsizetype(c.replies.size()));
    for (const auto &r : c.replies)
        replies.push_back(commentToQml(r));
    return {
        {QStringLiteral("commentID"), QString::fromStdString(c.commentID)},
        {QStringLiteral("commentAuthor"), QString::fromStdString(c.commentAuthor)},
        {QStringLiteral("commentContent"), QString::fromStdString(c.commentContent)},
        {QStringLiteral("commentDate"), QString::fromStdString(c.commentDate)},
        {QStringLiteral("commentLike"), qlonglong(c.commentLike)},
        {QStringLiteral("commentDislike"), qlonglong(c.commentDislike)},
        {QStringLiteral("spoil"), QString::fromStdString(c.spoil)},
        {QStringLiteral("replayname"), QString::fromStdString(c.replayname)},
        {QStringLiteral("commentParent"), qlonglong(c.commentParent)},
        {QStringLiteral("replies"), replies},
    };
}
} // namespace

QVariant commentsToQml(const std::vector<KivorelCommentsModel> &comments)
{
    QVariantList list;
    list.reserve(qsizetype(comments.size()));
    for (const auto &c : comments)
        list.push_back(commentToQml(c));
    return list;
}

} // namespace kivorel
