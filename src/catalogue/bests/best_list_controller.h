#pragma once

#include "catalogue/bests/charts_notifier.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivorel::catalogue {

// A top-250 chart as ranked rows that load more near the end of the list.
class BestListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(QString title READ title NOTIFY actionChanged)
    Q_PROPERTY(bool firstLoading READ firstLoading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *rows READ rows NOTIFY rowsChanged)
public:
    explicit BestListController(QObject *parent = nullptr);
    ~BestListController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString action() const { return m_action; }
    void setAction(const QString &action);
    QString title() const;
    bool firstLoading() const { return m_firstLoading; }
    bool loadingMore() const { return m_loadingMore; }
    bool empty() const;
    QAbstractItemModel *rows() const;
    // The last chart page answered.
    int pageCounter() const { return m_page; }
    bool hasMore() const { return m_notifier && m_notifier->hasMore(); }

    // After the first frame: a fresh chart and its page 1.
    Q_INVOKABLE void open();
    QCoro::Task<void> loadInitial();
    // The list came within 100 px of its end: the next page, one at a time. The
    // counter moves on only after an answer, so a failed page is asked again at the
    // next scroll; nothing is asked once the chart has ended.
    Q_INVOKABLE void loadMore();
    QCoro::Task<void> runLoadMore();
    // A row: the title page for the entry's post id.
    Q_INVOKABLE void openRow(int index);
    Q_INVOKABLE QVariant itemAt(int index) const;

signals:
    void actionChanged();
    void changed();
    void rowsChanged();

private:
    ChartsKey key() const;

    state::ProviderContainer *m_container;
    quint64 m_serial;
    QString m_action;
    bool m_opened = false;
    bool m_firstLoading = false;
    bool m_loadingMore = false;
    int m_page = 0;
    std::shared_ptr<ChartsNotifier> m_notifier;
    state::Watch<std::shared_ptr<ChartsNotifier>> m_watch;
};

} // namespace kivorel::catalogue
