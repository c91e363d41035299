#pragma once

#include "core/state/provider_container.h"
#include "data/models/kivorel_comments_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/details/comments_provider.h"
#include "details/comments/comment_composer.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::details {

// One comment as the section draws it: its replies as maps of the same keys, nested no
// deeper than the reader accepts.
struct CommentRow {
    Q_GADGET
    Q_PROPERTY(QString commentID MEMBER commentID)
    Q_PROPERTY(QString commentAuthor MEMBER commentAuthor)
    Q_PROPERTY(QString commentContent MEMBER commentContent)
    Q_PROPERTY(QString commentDate MEMBER commentDate)
    Q_PROPERTY(qlonglong commentLike MEMBER commentLike)
    Q_PROPERTY(qlonglong commentDislike MEMBER commentDislike)
    Q_PROPERTY(bool spoiler MEMBER spoiler)
    Q_PROPERTY(QString replayname MEMBER replayname)
    Q_PROPERTY(bool isReplyTo MEMBER isReplyTo)
    Q_PROPERTY(QVariantList replies MEMBER replies)
public:
    QString commentID;
    QString commentAuthor;
    QString commentContent;
    QString commentDate;
    qlonglong commentLike = 0;
    qlonglong commentDislike = 0;
    bool spoiler = false; // "spoil" is "1"
    QString replayname;
    bool isReplyTo = false; // "comment_parent" is not 0
    QVariantList replies;

    static CommentRow of(const KivorelCommentsModel &comment, int depth = 0);
    QVariantMap toMap() const;
    friend bool operator==(const CommentRow &, const CommentRow &) = default;
};

// The comments section of a title page (and the "/comments" page): the title's comments
// as far as loaded, paging with "more", likes of comments and the reply sheet.
class CommentsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postID READ postID WRITE setPostID NOTIFY postIDChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn WRITE setIsLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QAbstractItemModel *comments READ comments CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool showMore READ showMore NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(kivorel::details::CommentComposer *composer READ composer CONSTANT)
    Q_PROPERTY(int maxReplyDepth READ maxReplyDepth CONSTANT)
public:
    static QString signInToCommentText() { return QStringLiteral("برای ثبت نظر ابتدا وارد حساب خود شوید"); }
    static QString signInFirstText() { return QStringLiteral("ابتدا وارد حساب کاربری خود شوید"); }

    explicit CommentsPageController(QObject *parent = nullptr);
    ~CommentsPageController() override;

    QString postID() const { return m_postID; }
    void setPostID(const QString &postID);
    bool isLoggedIn() const { return m_isLoggedIn; }
    void setIsLoggedIn(bool signedIn);

    // Starts showing the list the title's notifier holds.
    Q_INVOKABLE void open();

    QAbstractItemModel *comments() { return &m_rows; }
    const RecordListModel<CommentRow> &rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    bool showMore() const;
    bool empty() const { return m_rows.rows().empty(); }
    CommentComposer *composer() { return &m_composer; }
    int maxReplyDepth() const { return KivorelCommentsModel::kMaxReplyDepth; }

    // The "more" control: the page after those the notifier holds.
    Q_INVOKABLE void loadMore();
    QCoro::Task<void> _loadMore();
    // The "پاسخ" button of a comment or reply: the sheet, when the page was built signed in.
    Q_INVOKABLE void reply(const QString &commentID, const QString &author);
    // Opens the reply sheet for that comment.
    Q_INVOKABLE void _buildSendCommentModal(const QString &replyID, const QString &author);
    // The like and dislike buttons of a comment.
    Q_INVOKABLE void likeComment(const QString &commentID, bool like);
    QCoro::Task<void> runCommentLike(QString commentID, bool like);

signals:
    void postIDChanged();
    void isLoggedInChanged();
    void changed();

private:
    void sync();
    std::shared_ptr<CommentsNotifier> notifier() const;

    QString m_postID;
    bool m_isLoggedIn = false;
    bool m_opened = false;
    bool m_loading = false;
    state::Watch<std::shared_ptr<CommentsNotifier>> m_notifier;
    std::shared_ptr<CommentsNotifier> m_shown; // the notifier whose list the rows show
    // The comments the rows were made from: a page more compares the comments shown so far
    // as they are, instead of making each one's row again to compare.
    std::vector<KivorelCommentsModel> m_source;
    RecordListModel<CommentRow> m_rows;
    CommentComposer m_composer;
};

} // namespace kivorel::details
