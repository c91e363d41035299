#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_comments_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/details/comments_fetch.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <vector>

namespace kivorel {

// GET "comments?post_id=<id>&page=<n>&per_page=5" (the id percent-encoded). Throws
// "Expected a list of comments", the reader's errors or the HTTP core's exceptions.
QCoro::Task<std::vector<KivorelCommentsModel>> kivorelCommentsData(QString postId, qint64 page);

// The comments of one title loaded so far. The caller passes the post id and the page to
// every fetch. A page shorter than 5 stops further fetching; a failed page is printed
// and leaves the list as it was, so it can be asked for again.
class CommentsNotifier : public state::StateNotifier<std::vector<KivorelCommentsModel>> {
public:
    CommentsNotifier() : CommentsNotifier(QString()) { }
    explicit CommentsNotifier(const QString &postId);

    bool canFetchMore() const { return m_comments.canFetchMore(); }
    // The page after the last one fetched: 1 before any.
    qint64 nextPage() const { return m_nextPage; }

    // A comment's counts after a "commentLike" reply, wherever it nests; false when the
    // list holds no comment of that id.
    bool setCommentCounts(const QString &commentID, std::int64_t like, std::int64_t dislike);

    // Never throws; makes no request once canFetchMore() is false.
    QCoro::Task<void> fetchComments(QString postId, qint64 page);

    // The same comments as rows for a list view; a page is appended as it comes, and the
    // view's fetchMore asks for the page after the last one fetched (of the notifier's post).
    RecordListModel<KivorelCommentsModel> &model() { return m_model; }

private:
    QString m_postId;
    qint64 m_nextPage = 1;
    bool m_fetching = false; // the view's own fetch, so a scroll asks for one page at a time
    CommentsState m_comments;
    RecordListModel<KivorelCommentsModel> m_model;
};

// A comment as QML reads it: its fields by member name, replies nested the same way.
QVariant commentsToQml(const std::vector<KivorelCommentsModel> &comments);

// Keep-alive per post id; invalidating a member gives that title a fresh, empty notifier.
//     auto n = ProviderContainer::instance().read(commentsProvider(postId));
//     co_await n->fetchComments(postId, 1);
inline const state::NotifierFamily<CommentsNotifier, QString> commentsProvider{{.name = "commentsProvider"}};

} // namespace kivorel
