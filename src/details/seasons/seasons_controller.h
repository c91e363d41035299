#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"
#include "data/models/series_tiles.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace kivorel::details {

// One season as the routes carry it: SeriesOnlinePlay gadgets or maps keyed as the
// service's JSON. Entries of another kind are left out.
std::vector<title::SeriesOnlinePlay> seasonFromVariant(const QVariantList &entries);

// The seasons page of "/seasons": one tile per season; a tile opens that season's
// episodes page on the shell's stack, beneath this page.
class SeasonsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList series READ series WRITE setSeries NOTIFY changed)
    Q_PROPERTY(QString movieName MEMBER m_movieName NOTIFY changed)
    Q_PROPERTY(QString imageURL MEMBER m_imageURL NOTIFY changed)
    Q_PROPERTY(QString coverURL MEMBER m_coverURL NOTIFY changed)
    Q_PROPERTY(bool lastEpisode MEMBER m_lastEpisode NOTIFY changed)
    Q_PROPERTY(QString postID MEMBER m_postID NOTIFY changed)
    Q_PROPERTY(QVariant allData MEMBER m_allData NOTIFY changed)
    // One tile per season; a season without records has an empty name.
    Q_PROPERTY(QAbstractItemModel *tiles READ tiles CONSTANT)
public:
    using QObject::QObject;

    QVariantList series() const { return m_series; }
    void setSeries(const QVariantList &series);
    SeriesTilesModel *tiles() const { return m_tiles; }

    // After the first frame: the jump to the last season when "lastEpisode" is on.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openSeason(int index);

signals:
    void changed();

private:
    QVariantList m_series;
    QString m_movieName, m_imageURL, m_coverURL, m_postID;
    bool m_lastEpisode = false;
    QVariant m_allData;
    bool m_started = false;
    SeriesTilesModel *m_tiles = new SeriesTilesModel(this);
};

// The episodes page of "/episodes": one tile per episode of the season's first record;
// a tile opens "/player" at that episode's saved place.
class EpisodesPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList series READ series WRITE setSeries NOTIFY changed)
    Q_PROPERTY(QString movieName MEMBER m_movieName NOTIFY changed)
    Q_PROPERTY(QString coverURL MEMBER m_coverURL NOTIFY changed)
    Q_PROPERTY(bool lastEpisode MEMBER m_lastEpisode NOTIFY changed)
    Q_PROPERTY(QString postID MEMBER m_postID NOTIFY changed)
    Q_PROPERTY(QString seasonIndex MEMBER m_seasonIndex NOTIFY changed)
    Q_PROPERTY(QVariant allData MEMBER m_allData NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // One tile per episode.
    Q_PROPERTY(QAbstractItemModel *tiles READ tiles CONSTANT)
public:
    using QObject::QObject;

    QVariantList series() const { return m_series; }
    void setSeries(const QVariantList &series);
    QString title() const;
    SeriesTilesModel *tiles() const { return m_tiles; }

    // The "/player" arguments of an episode; empty when the season has no such episode.
    QVariantMap playerArguments(int episode) const;

    // After the first frame: plays the last episode when "lastEpisode" is on.
    Q_INVOKABLE void start();
    Q_INVOKABLE void playEpisode(int index);

signals:
    void changed();

private:
    QVariantList m_series;
    std::vector<title::SeriesOnlinePlay> m_season;
    QString m_movieName, m_coverURL, m_postID, m_seasonIndex;
    bool m_lastEpisode = false;
    QVariant m_allData;
    bool m_started = false;
    SeriesTilesModel *m_tiles = new SeriesTilesModel(this);
};

} // namespace kivorel::details
