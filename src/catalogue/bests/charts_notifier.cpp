/*
 * Fetches chart pages on request and adds each one to both the row model and the notifier's state,
 * until a short page ends the chart.
 */
#include "catalogue/bests/charts_notifier.h"

#include <QDebug>

namespace kivorel::catalogue {

QCoro::Task<bool> ChartsNotifier::fetchChart(int page)
{
    if (!m_hasMore)
        co_return false;
    auto alive = guard();
    try {
        auto fetch = charts::kivorelChartsData(m_action, page);
        auto items = co_await std::move(fetch);
        // The notifier may be gone after the wait, so its members are left alone.
        if (!alive)
            co_return false;
        // Ten items keep the chart open; nine or none end it.
        if (items.size() < 10)
            m_hasMore = false;
        m_model.append(items);
        auto list = state();
        list.insert(list.end(), items.begin(), items.end());
        setState(std::move(list));
        co_return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromUtf8(e.what());
    }
    co_return false;
}

} // namespace kivorel::catalogue
