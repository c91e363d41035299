#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"
#include "data/models/kivorel_faq_model.h"
#include "data/models/kivorel_seen_model.h"
#include "data/models/online_play_model.h"
#include "data/models/series_tiles.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "details/comments/comment_composer.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kivorel::details {

// The title page's state: the record it watches, the chosen section, what the header,
// menu and sections show, and the playback actions with the season and episode
// choosers. One per DetailsPage; QML lays it out.
class DetailsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postID READ postID WRITE setPostID NOTIFY postIDChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn WRITE setIsLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY contentChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY contentChanged)
    Q_PROPERTY(QObject *record READ record NOTIFY contentChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY contentChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY contentChanged)
    Q_PROPERTY(QVariantList genres READ genres NOTIFY contentChanged)
    // {value, suffix, caption} of the two rating boxes.
    Q_PROPERTY(QVariantMap imdb READ imdb NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap service READ service NOTIFY contentChanged)
    // {play, playLabel, continueWatching, newEpisode, inWishlist}
    Q_PROPERTY(QVariantMap actions READ actions NOTIFY contentChanged)
    // [{label, icon, section, position, badge (text, or absent)}]
    Q_PROPERTY(QVariantList menu READ menu NOTIFY contentChanged)
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY contentChanged)
    Q_PROPERTY(QVariantList collection READ collection NOTIFY contentChanged)
    Q_PROPERTY(QVariantList lists READ lists NOTIFY contentChanged)
    // {lines: [[{label, value, icon}]], director: [name], cast: [name], dubbingAgents}
    Q_PROPERTY(QVariantMap information READ information NOTIFY contentChanged)
    Q_PROPERTY(int selectedSection READ selectedSection NOTIFY selectedSectionChanged)
    Q_PROPERTY(bool seasonChooserOpen READ seasonChooserOpen NOTIFY choosersChanged)
    Q_PROPERTY(bool episodeChooserOpen READ episodeChooserOpen NOTIFY choosersChanged)
    Q_PROPERTY(QString chooserTitle READ chooserTitle NOTIFY choosersChanged)
    // The open chooser's tiles; empty while it is closed.
    Q_PROPERTY(QAbstractItemModel *seasonTiles READ seasonTiles CONSTANT)
    Q_PROPERTY(QAbstractItemModel *episodeTiles READ episodeTiles CONSTANT)
    // The like buttons: "liked", "disliked" or "none", and the pressed one's spinner.
    Q_PROPERTY(QString likeStatus READ likeStatus NOTIFY contentChanged)
    Q_PROPERTY(bool likeLoading READ likeLoading NOTIFY likeLoadingChanged)
    Q_PROPERTY(bool dislikeLoading READ dislikeLoading NOTIFY likeLoadingChanged)
    Q_PROPERTY(kivorel::details::CommentComposer *composer READ composer CONSTANT)
    // The questions section: "loading", "error" or "data", its entries [{question, answer}]
    // and whether its rows are open (the page's storage keeps it for every row).
    Q_PROPERTY(QString faqState READ faqState NOTIFY faqChanged)
    Q_PROPERTY(QVariantList faq READ faq NOTIFY faqChanged)
    Q_PROPERTY(bool faqOpen READ faqOpen NOTIFY faqChanged)

public:
    static QString signInFirstText() { return QStringLiteral("ابتدا وارد حساب کاربری خود شوید"); }
    static QString checkConnectionText() { return QStringLiteral("اتصال اینترنت خود را بررسی نمایید"); }

    explicit DetailsPageController(QObject *parent = nullptr);
    ~DetailsPageController() override;

    QString postID() const { return m_postID; }
    void setPostID(const QString &postID);
    bool isLoggedIn() const { return m_isLoggedIn; }
    void setIsLoggedIn(bool signedIn);

    // Starts watching the record and the history and resets the comments to page 1.
    Q_INVOKABLE void open();

    bool loading() const;
    bool failed() const;
    bool ready() const;
    QObject *record() const;
    QString heading() const { return m_heading; }
    QString cover() const { return m_cover; }
    QVariantList genres() const { return m_genres; }
    QVariantMap imdb() const { return m_imdb; }
    QVariantMap service() const { return m_service; }
    QVariantMap actions() const { return m_actions; }
    QVariantList menu() const { return m_menu; }
    QVariantList suggestions() const { return m_suggestions; }
    QVariantList collection() const { return m_collection; }
    QVariantList lists() const { return m_lists; }
    QVariantMap information() const { return m_information; }
    int selectedSection() const { return m_section; }
    bool seasonChooserOpen() const { return m_seasonChooser; }
    bool episodeChooserOpen() const { return m_episodeChooser; }
    QString chooserTitle() const;
    SeriesTilesModel *seasonTiles() const { return m_seasonTiles; }
    SeriesTilesModel *episodeTiles() const { return m_episodeTiles; }

    Q_INVOKABLE void selectSection(int section);
    // True once per page: the entrance animations start then.
    Q_INVOKABLE bool startEntrance();

    Q_INVOKABLE void openGenre(int index);
    Q_INVOKABLE void openPerson(bool director, int index);

    Q_INVOKABLE void play();
    Q_INVOKABLE void continueWatching();
    Q_INVOKABLE void newEpisode();
    Q_INVOKABLE void trailer();

    Q_INVOKABLE void showSeasonChooser();
    Q_INVOKABLE void hideSeasonChooser();
    Q_INVOKABLE void showEpisodeChooser(int season);
    Q_INVOKABLE void hideEpisodeChooser();
    Q_INVOKABLE void chooseEpisode(int episode);

    QCoro::Task<void> fetchAndPlayOnline(std::optional<int> seasonIndex = {}, std::optional<int> episodeIndex = {},
                                         std::optional<QString> startFrom = {},
                                         std::optional<OnlinePlayModel> preFetched = {});
    QCoro::Task<void> runContinueWatching();

    QString likeStatus() const;
    bool likeLoading() const { return m_isLikeLoading; }
    bool dislikeLoading() const { return m_isDislikeLoading; }
    CommentComposer *composer() { return &m_composer; }

    // The like and dislike buttons.
    Q_INVOKABLE void like();
    Q_INVOKABLE void dislike();
    QCoro::Task<void> runLike(QString action);
    // The wishlist button.
    Q_INVOKABLE void toggleWishlist();
    QCoro::Task<void> runWishlist();
    // The floating "ارسال دیدگاه" button: the sheet for a new comment on the title.
    Q_INVOKABLE void _buildSendCommentModal();

    QString faqState() const;
    QVariantList faq() const;
    bool faqOpen() const;
    // A click on a question's heading stores the state its row now has.
    Q_INVOKABLE void setFaqOpen(bool open);
    static constexpr const char *kFaqStorageKey = "FAQPageStorageKey";

    // The history entry of this title, if the loaded history holds one.
    const std::optional<seen::Result> &historyEntry() const { return m_entry; }

signals:
    void postIDChanged();
    void isLoggedInChanged();
    void contentChanged();
    void selectedSectionChanged();
    void choosersChanged();
    // The section changed (also to the same one): QML restarts its animation and scrolls.
    void sectionChosen();
    void likeLoadingChanged();
    void faqChanged();

private:
    void rebuild();
    void syncHistory();
    void refreshTiles();
    void applyAndNavigate(std::optional<int> episodeIndex, const OnlinePlayModel &play, std::optional<int> seasonIndex,
                          const std::optional<QString> &startFrom);
    const KivorelDetailModel *model() const;

    QString m_postID;
    bool m_isLoggedIn = false;
    bool m_opened = false;
    state::Watch<state::AsyncValue<KivorelDetailHandle>> m_title;
    state::Watch<std::shared_ptr<SeenNotifier>> m_seen;
    std::optional<seen::Result> m_entry;

    QString m_heading;
    QString m_cover;
    QVariantList m_genres;
    QVariantMap m_imdb;
    QVariantMap m_service;
    QVariantMap m_actions;
    QVariantList m_menu;
    QVariantList m_suggestions;
    QVariantList m_collection;
    QVariantList m_lists;
    QVariantMap m_information;

    int m_section = 0;
    bool m_entranceStarted = false;
    bool m_seasonChooser = false;
    bool m_episodeChooser = false;
    int m_episodeSeasonIndex = 0;
    std::vector<title::SeriesOnlinePlay> m_episodeSeason;
    SeriesTilesModel *m_seasonTiles;
    SeriesTilesModel *m_episodeTiles;

    bool m_isLikeLoading = false;
    bool m_isDislikeLoading = false;
    CommentComposer m_composer;
    state::Watch<state::AsyncValue<std::vector<KivorelFaqModel>>> m_faq;
    QVariantMap m_pageStorage; // the screen's own storage
};

} // namespace kivorel::details
