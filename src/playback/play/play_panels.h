#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/series_tiles.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace kivorel {

// The play page's side panels: the seasons of the title record and, above them, the
// episodes of the season chosen there. An episode tile replaces the page with a new
// "/player" for that episode. Closed for good once the page is released.
class PlayPanels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play page's state owns its panels")
    Q_PROPERTY(bool seasonPanelOpen READ seasonPanelOpen NOTIFY changed)
    Q_PROPERTY(bool episodePanelOpen READ episodePanelOpen NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *seasonTiles READ seasonTiles CONSTANT)
    Q_PROPERTY(QAbstractItemModel *episodeTiles READ episodeTiles CONSTANT)
    Q_PROPERTY(QString episodePanelTitle READ episodePanelTitle NOTIFY changed)
public:
    // What an episode's route copies from the page.
    struct Page {
        KivorelDetailRef record; // the whole title record; null when missing
        int season = 0; // the season playing
        QString movieName;
        QString postID;
    };

    explicit PlayPanels(QObject *parent = nullptr);

    bool seasonPanelOpen() const { return m_seasonPanelOpen; }
    bool episodePanelOpen() const { return m_episodePanelOpen; }
    SeriesTilesModel *seasonTiles() const { return m_seasonTiles; }
    SeriesTilesModel *episodeTiles() const { return m_episodeTiles; }
    QString episodePanelTitle() const;
    // The season of the episode panel: the one playing until another is chosen.
    int seasonIndex() const { return m_seasonIndex; }
    void setSeasonIndex(int season) { m_seasonIndex = season; }

    // The overlay's seasons button.
    void openSeasons(Page page);
    Q_INVOKABLE void closeSeasonPanel();
    Q_INVOKABLE void chooseSeason(int index);
    Q_INVOKABLE void closeEpisodePanel();
    // False when there is no such episode or no route stack to replace the page on.
    Q_INVOKABLE bool chooseEpisode(int index);
    // The page closed: nothing opens any more.
    void release() { m_released = true; }

signals:
    void changed();

private:
    Page m_page;
    bool m_released = false;
    bool m_seasonPanelOpen = false;
    bool m_episodePanelOpen = false;
    int m_seasonIndex = 0;
    std::vector<title::SeriesOnlinePlay> m_season;
    SeriesTilesModel *m_seasonTiles;
    SeriesTilesModel *m_episodeTiles;
};

} // namespace kivorel
