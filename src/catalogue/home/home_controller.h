#pragma once

#include "catalogue/home/home_rows.h"
#include "data/models/kivorel_seen_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QQuickWindow>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace kivorel::catalogue {

// The home page: the home payload's rows in one of two layouts and, for a signed-in
// user, the watch history to resume or delete. One per HomePage.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY contentChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY contentChanged)
    Q_PROPERTY(bool fixedLayout READ fixedLayout NOTIFY contentChanged)
    // [{kind: "row"|"history"|"slider"|"updatedSeries"|"newMovies", hero, title, storageKey,
    //   shown, landscape, cards: [...]}] in page order.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
    Q_PROPERTY(QAbstractItemModel *history READ history CONSTANT)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY historyChanged)
    Q_PROPERTY(int hoveredCard READ hoveredCard WRITE setHoveredCard NOTIFY hoveredCardChanged)
    // True once a frame with the loaded rows is on the screen (see watchFrames).
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit HomeController(QObject *parent = nullptr);
    ~HomeController() override;

    bool loading() const;
    bool failed() const;
    bool ready() const;
    bool fixedLayout() const { return m_fixed; }
    QVariantList sections() const { return m_sectionMaps; }
    QAbstractItemModel *history() const { return m_history; }
    int historyCount() const { return m_history->count(); }
    int hoveredCard() const { return m_hovered; }
    void setHoveredCard(int index);
    bool drawn() const { return m_drawn; }
    // The page's window: the first frame it shows after the rows are loaded marks them
    // drawn. Its swap comes from the render thread, queued to this object, so a page gone
    // meanwhile drops it.
    Q_INVOKABLE void watchFrames(QQuickWindow *window);

    // "مشاهده کل" of a section: the filters reset, its preset applied, the query page pushed.
    Q_INVOKABLE void more(int section);
    // A card of the rows or the slider.
    Q_INVOKABLE void openTitle(const QString &postID);
    // "مشاهده کل" of the watch history: the seen page, or the sign-in page for a guest.
    Q_INVOKABLE void historyAll();
    // Resume and delete of a history card.
    Q_INVOKABLE void resume(int index);
    Q_INVOKABLE void deleteItem(const QString &postID, int index);
    // Row scroll positions by storage key, kept while the page lives.
    Q_INVOKABLE double rowOffset(const QString &key) const { return m_offsets.value(key, 0); }
    Q_INVOKABLE void keepRowOffset(const QString &key, double offset) { m_offsets.insert(key, offset); }
    Q_INVOKABLE static double arrowTarget(double contentX, double originX, double contentWidth, double width,
                                          int direction, bool rightToLeft);
    // True once per page: the entrance animations start then.
    Q_INVOKABLE bool startEntrance();

    // The one-time load of the watch history (after the first frame).
    QCoro::Task<void> loadInitial();
    QCoro::Task<void> goToMovieOrSeries(seen::Result entry);
    QCoro::Task<void> removeEntry(QString postID, int index);

signals:
    void contentChanged();
    void historyChanged();
    void hoveredCardChanged();
    void drawnChanged();

private:
    void rebuild();
    void syncHistory();

    state::Watch<state::AsyncValue<KivorelSplashModel>> m_splash;
    state::Watch<std::shared_ptr<SeenNotifier>> m_seen;
    std::vector<home::Section> m_sections;
    QVariantList m_sectionMaps;
    bool m_fixed = false;
    RecordListModel<HistoryCard> *m_history;
    std::vector<seen::Result> m_entries;
    QHash<QString, double> m_offsets;
    int m_hovered = -1;
    bool m_entranceStarted = false;
    bool m_drawn = false;
    QMetaObject::Connection m_frames;
};

} // namespace kivorel::catalogue
