#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"
#include "data/repositories/actors/actors_notifiers.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <tuple>
#include <vector>

namespace kivorel::catalogue {

// The person's two lists, one pair per page instance: (page, slug).
using ActorListKey = std::tuple<QString, QString>;
inline const state::NotifierFamily<actors::ActorPostsNotifier, ActorListKey>
    actorPostsProvider{{.name = "actorPostsProvider"},
                       [](const ActorListKey &) { return std::make_shared<actors::ActorPostsNotifier>(); }};
inline const state::NotifierFamily<actors::ActorSeriesNotifier, ActorListKey>
    actorSeriesProvider{{.name = "actorSeriesProvider"},
                        [](const ActorListKey &) { return std::make_shared<actors::ActorSeriesNotifier>(); }};

const std::vector<CastItem> &actorSortOptions();
// The person's IMDb page for an id of the form "nm" + digits; empty for anything else.
QString imdbNameUrl(const QString &imdbId);

// A person's page: the card and the films and series tabs, 10 a page, in six orders.
class ActorPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY argumentsChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY argumentsChanged)
    Q_PROPERTY(bool recordLoading READ recordLoading NOTIFY recordChanged)
    Q_PROPERTY(bool recordFailed READ recordFailed NOTIFY recordChanged)
    Q_PROPERTY(QString name READ name NOTIFY recordChanged)
    Q_PROPERTY(QString image READ image NOTIFY recordChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY recordChanged)
    Q_PROPERTY(bool imdbAvailable READ imdbAvailable NOTIFY recordChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    Q_PROPERTY(QString sortValue READ sortValue NOTIFY changed)
    Q_PROPERTY(bool listLoading READ listLoading NOTIFY changed)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *films READ films NOTIFY listsChanged)
    Q_PROPERTY(QAbstractItemModel *series READ series NOTIFY listsChanged)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
public:
    explicit ActorPageController(QObject *parent = nullptr);
    ~ActorPageController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    QString role() const { return m_role; }
    void setRole(const QString &role);

    bool recordLoading() const;
    bool recordFailed() const { return m_recordFailed; }
    QString name() const;
    QString image() const;
    QString countText() const;
    QString imdbId() const;
    bool imdbAvailable() const { return !imdbNameUrl(imdbId()).isEmpty(); }
    // The shown tab's page count from the record (1 when absent).
    int totalPages() const;
    int tab() const { return m_tab; }
    QString sortValue() const { return m_sort; }
    bool listLoading() const { return m_tab == 0 ? m_filmsLoading : m_seriesLoading; }
    bool listEmpty() const;
    QAbstractItemModel *films() const;
    QAbstractItemModel *series() const;
    QVariantList sortOptions() const;
    // The page each tab shows.
    int shownPage(int tab) const { return tab == 0 ? m_filmsPage : m_seriesPage; }

    Q_INVOKABLE void open();
    // A tab: the paginator moves to the page that tab shows; nothing is asked.
    Q_INVOKABLE void selectTab(int tab);
    // A sort option: the record again, both lists from page 1.
    Q_INVOKABLE void pickSort(int index);
    // The paginator's page for the shown tab.
    Q_INVOKABLE void loadPage(int page);
    QCoro::Task<void> loadFilms(int page);
    QCoro::Task<void> loadSeries(int page);
    Q_INVOKABLE bool openImdb() const;
    Q_INVOKABLE QVariant itemAt(int index) const;

signals:
    void argumentsChanged();
    void recordChanged();
    void changed();
    void listsChanged();

private:
    void watchRecord();
    void loadBoth();
    ActorListKey listKey() const;
    std::optional<QString> listSort() const;
    const actors::Data *data() const;

    state::ProviderContainer *m_container;
    quint64 m_serial;
    QString m_slug;
    QString m_role;
    QString m_sort = QStringLiteral("0");
    int m_tab = 0;
    int m_filmsPage = 1;
    int m_seriesPage = 1;
    bool m_filmsLoading = false;
    bool m_seriesLoading = false;
    quint64 m_filmsTicket = 0;
    quint64 m_seriesTicket = 0;
    bool m_opened = false;
    bool m_recordFailed = false;
    state::Watch<state::AsyncValue<KivorelActorDetailModel>> m_record;
    std::shared_ptr<actors::ActorPostsNotifier> m_films;
    std::shared_ptr<actors::ActorSeriesNotifier> m_series;
};

} // namespace kivorel::catalogue
