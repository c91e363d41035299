/*
 * Shows one chart as a list that grows page by page. open() watches a notifier keyed to this page
 * and asks for page 1; loadMore() then appends further pages to that same notifier. The action
 * must be set before open(), since it is part of the key and picks the chart. The two loading
 * flags keep loadMore() from overlapping a running fetch.
 */
#include "catalogue/bests/best_list_controller.h"

#include "core/util/spawn.h"
#include "data/cards/poster_item.h"

#include <QPointer>

namespace kivorel::catalogue {

namespace {
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

BestListController::BestListController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_serial(nextSerial())
{
}

BestListController::~BestListController()
{
    // The watch callback holds a bare this, so it is released before anything else is torn down.
    m_watch.release();
    m_notifier.reset();
    if (m_opened)
        m_container->invalidate(chartsProvider(key()));
}

void BestListController::setAction(const QString &action)
{
    if (action == m_action)
        return;
    m_action = action;
    emit actionChanged();
}

QString BestListController::title() const
{
    // Every action other than "topseries", an empty one included, gets the film title.
    return m_action == QLatin1String("topseries") ? QStringLiteral("۲۵۰ سریال برتر") : QStringLiteral("۲۵۰ فیلم برتر");
}

ChartsKey BestListController::key() const { return {QStringLiteral("bests#") + QString::number(m_serial), m_action}; }

bool BestListController::empty() const { return !m_firstLoading && (!m_notifier || m_notifier->state().empty()); }

QAbstractItemModel *BestListController::rows() const { return m_notifier ? &m_notifier->model() : nullptr; }

void BestListController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    spawn(loadInitial(), QStringLiteral("best list"));
}

QCoro::Task<void> BestListController::loadInitial()
{
    QPointer<BestListController> self(this);
    m_firstLoading = true;
    m_container->invalidate(chartsProvider(key()));
    m_watch = m_container->watch(chartsProvider(key()), [this] { emit changed(); });
    m_notifier = m_watch.state();
    // Stays 0 until page 1 is answered, and loadMore() refuses to run below 1, so page 2 is never
    // appended to a list without its start.
    m_page = 0;
    emit rowsChanged();
    emit changed();
    // Keeps the notifier alive through the wait if the page is closed.
    auto notifier = m_notifier;
    auto fetch = notifier->fetchChart(1);
    const bool answered = co_await std::move(fetch);
    if (!self)
        co_return;
    if (answered)
        m_page = 1;
    m_firstLoading = false;
    emit changed();
}

void BestListController::loadMore()
{
    if (m_firstLoading || m_loadingMore || !m_notifier || !m_notifier->hasMore() || m_page < 1)
        return;
    spawn(runLoadMore(), QStringLiteral("best list more"));
}

QCoro::Task<void> BestListController::runLoadMore()
{
    QPointer<BestListController> self(this);
    m_loadingMore = true;
    emit changed();
    auto notifier = m_notifier;
    auto fetch = notifier->fetchChart(m_page + 1);
    const bool answered = co_await std::move(fetch);
    // After the wait the page may be gone, so no member is touched before this test.
    if (!self)
        co_return;
    // From page 3 the request is for page 4: an answer makes the counter 4, a failure leaves it at
    // 3.
    if (answered)
        ++m_page;
    m_loadingMore = false;
    emit changed();
}

void BestListController::openRow(int index)
{
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return;
    const auto &row = m_notifier->model().rows()[std::size_t(index)];
    auto &navigator = CardNavigator::instance();
    // signedIn is a callback that may be unset; calling it then would fail, so the user counts as
    // signed out.
    const bool signedIn = navigator.signedIn ? navigator.signedIn() : false;
    emit navigator.openDetails(QString::fromStdString(row.postId.value_or("")), signedIn);
}

QVariant BestListController::itemAt(int index) const
{
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return {};
    return QVariant::fromValue(m_notifier->model().rows()[std::size_t(index)]);
}

} // namespace kivorel::catalogue
