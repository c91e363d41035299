#pragma once

#include "models/kivorel_detail_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kivorel::title {

// The title record as QML sees it: every field under its member name. One view is shared by
// all holders of a title (the title page, the play, seasons and episodes pages); changes go
// through it so that every binding sees them. Values are converted when read, never at
// reading time of the answer.
class KivorelDetailView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made from a fetched title record")
    Q_PROPERTY(QString age READ age NOTIFY changed)
    Q_PROPERTY(QString chanel READ chanel NOTIFY changed)
    Q_PROPERTY(QString commentCount READ commentCount NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString dubbed READ dubbed NOTIFY changed)
    Q_PROPERTY(QString dubbingAgents READ dubbingAgents NOTIFY changed)
    Q_PROPERTY(QString endDlrowText READ endDlrowText NOTIFY changed)
    Q_PROPERTY(QString updateStatus READ updateStatus NOTIFY changed)
    Q_PROPERTY(QString faTitle READ faTitle NOTIFY changed)
    Q_PROPERTY(QString image READ image NOTIFY changed)
    Q_PROPERTY(QString imdbid READ imdbid NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString metacriticRate READ metacriticRate NOTIFY changed)
    Q_PROPERTY(QString notif READ notif NOTIFY changed)
    Q_PROPERTY(QString online READ online NOTIFY changed)
    Q_PROPERTY(QString part READ part NOTIFY changed)
    Q_PROPERTY(QString percentLike READ percentLike NOTIFY changed)
    Q_PROPERTY(QString plot READ plot NOTIFY changed)
    Q_PROPERTY(QString quality READ quality NOTIFY changed)
    Q_PROPERTY(QString rate READ rate NOTIFY changed)
    Q_PROPERTY(QString rottenTomatoes READ rottenTomatoes NOTIFY changed)
    Q_PROPERTY(QString runtime READ runtime NOTIFY changed)
    Q_PROPERTY(QString season READ season NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString top250 READ top250 NOTIFY changed)
    Q_PROPERTY(QString trailer READ trailer NOTIFY changed)
    Q_PROPERTY(QString notifText READ notifText NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(QString vote READ vote NOTIFY changed)
    Q_PROPERTY(QString watchlist READ watchlist NOTIFY changed)
    Q_PROPERTY(QString kivorelRate READ kivorelRate NOTIFY changed)
    Q_PROPERTY(QString kivorelRateCount READ kivorelRateCount NOTIFY changed)
    Q_PROPERTY(QVariant likeDisCount READ likeDisCount NOTIFY changed)
    Q_PROPERTY(QVariant postID READ postID NOTIFY changed)
    Q_PROPERTY(QVariant movieOnlinePlayCurrentTime READ movieOnlinePlayCurrentTime NOTIFY changed)
    Q_PROPERTY(QVariant subscriber READ subscriber NOTIFY changed)
    Q_PROPERTY(QString likeStatus READ likeStatus NOTIFY changed)
    Q_PROPERTY(QVariantList director READ director NOTIFY changed)
    Q_PROPERTY(QVariantMap collection READ collection NOTIFY changed)
    Q_PROPERTY(QVariantMap suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QVariantList lists READ lists NOTIFY changed)
    Q_PROPERTY(QVariantList moviesOnlinePlay READ moviesOnlinePlay NOTIFY changed)
    Q_PROPERTY(QVariantList seriesLinks READ seriesLinks NOTIFY changed)
    Q_PROPERTY(QVariantList seriesOnlinePlay READ seriesOnlinePlay NOTIFY changed)
    Q_PROPERTY(QVariantList cast READ cast NOTIFY changed)
    Q_PROPERTY(QVariantList genre READ genre NOTIFY changed)
    Q_PROPERTY(QVariant moviesLinks READ moviesLinks NOTIFY changed)
    Q_PROPERTY(QVariantList release READ release NOTIFY changed)
    Q_PROPERTY(QStringList seriesLinksSeasonsText READ seriesLinksSeasonsText NOTIFY changed)
    Q_PROPERTY(QVariantList related READ related NOTIFY changed)
public:
    explicit KivorelDetailView(KivorelDetailRef record, QObject *parent = nullptr);

    const KivorelDetailModel &record() const { return *m_record; }
    const KivorelDetailRef &shared() const { return m_record; }

    // Changes the record in place and tells every binding.
    void edit(const std::function<void(KivorelDetailModel &)> &change);
    Q_INVOKABLE void setWatchlist(const QString &value);
    // After a like or dislike: the vote, and the new share and count when the answer gave them.
    void applyLike(const std::string &likeStatus, const std::optional<std::string> &percentLike,
                   std::optional<std::int64_t> likeDisCount);

    QString age() const { return qs(m_record->age); }
    QString chanel() const { return qs(m_record->chanel); }
    QString commentCount() const { return qs(m_record->commentCount); }
    QString country() const { return qs(m_record->country); }
    QString cover() const { return qs(m_record->cover); }
    QString dubbed() const { return qs(m_record->dubbed); }
    QString dubbingAgents() const { return qs(m_record->dubbingAgents); }
    QString endDlrowText() const { return qs(m_record->endDlrowText); }
    QString updateStatus() const { return qs(m_record->updateStatus); }
    QString faTitle() const { return qs(m_record->faTitle); }
    QString image() const { return qs(m_record->image); }
    QString imdbid() const { return qs(m_record->imdbid); }
    QString language() const { return qs(m_record->language); }
    QString metacriticRate() const { return qs(m_record->metacriticRate); }
    QString notif() const { return qs(m_record->notif); }
    QString online() const { return qs(m_record->online); }
    QString part() const { return qs(m_record->part); }
    QString percentLike() const { return qs(m_record->percentLike); }
    QString plot() const { return qs(m_record->plot); }
    QString quality() const { return qs(m_record->quality); }
    QString rate() const { return qs(m_record->rate); }
    QString rottenTomatoes() const { return qs(m_record->rottenTomatoes); }
    QString runtime() const { return qs(m_record->runtime); }
    QString season() const { return qs(m_record->season); }
    QString status() const { return qs(m_record->status); }
    QString subtitle() const { return qs(m_record->subtitle); }
    QString title() const { return qs(m_record->title); }
    QString top250() const { return qs(m_record->top250); }
    QString trailer() const { return qs(m_record->trailer); }
    QString notifText() const { return qs(m_record->notifText); }
    QString type() const { return qs(m_record->type); }
    QString vote() const { return qs(m_record->vote); }
    QString watchlist() const { return qs(m_record->watchlist); }
    QString kivorelRate() const { return qs(m_record->kivorelRate); }
    QString kivorelRateCount() const { return qs(m_record->kivorelRateCount); }
    QVariant likeDisCount() const { return qv(m_record->likeDisCount); }
    QVariant postID() const { return qv(m_record->postID); }
    QVariant movieOnlinePlayCurrentTime() const { return qv(m_record->movieOnlinePlayCurrentTime); }
    QVariant subscriber() const { return qv(m_record->subscriber); }
    QString likeStatus() const { return QString::fromStdString(m_record->likeStatus); }
    QVariantList director() const;
    QVariantMap collection() const;
    QVariantMap suggestions() const;
    QVariantList lists() const;
    QVariantList moviesOnlinePlay() const;
    QVariantList seriesLinks() const;
    QVariantList seriesOnlinePlay() const;
    QVariantList cast() const;
    QVariantList genre() const;
    QVariant moviesLinks() const;
    QVariantList release() const;
    QStringList seriesLinksSeasonsText() const;
    QVariantList related() const;

signals:
    void changed();

private:
    KivorelDetailRef m_record;
};

// A JSON value as QML reads it (objects become maps with the JSON keys).
QVariant toVariant(const json::Json &value);

} // namespace kivorel::title

namespace kivorel {
using title::KivorelDetailView;
}
