#pragma once

#include "core/state/provider.h"
#include "core/state/state_notifier.h"
#include "data/models/kivorel_charts_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/charts/charts_fetch.h"

#include <QString>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace kivorel::catalogue {

// The chart entries a best-list page shows so far, page after page until a page of
// fewer than 10.
class ChartsNotifier : public state::StateNotifier<std::vector<charts::Items>> {
public:
    explicit ChartsNotifier(QString action) : m_action(std::move(action)) { }

    const QString &action() const { return m_action; }
    bool hasMore() const { return m_hasMore; }
    // Appends the page; true when it was answered. Nothing is asked once the chart has
    // ended; a failure is printed and changes nothing.
    QCoro::Task<bool> fetchChart(int page);
    RecordListModel<charts::Items> &model() { return m_model; }

private:
    QString m_action;
    bool m_hasMore = true;
    RecordListModel<charts::Items> m_model;
};

// One chart list per (page instance, action): opening a best list never empties
// another one on the stack.
using ChartsKey = std::tuple<QString, QString>;
inline const state::NotifierFamily<ChartsNotifier, ChartsKey>
    chartsProvider{{.name = "chartsProvider"},
                   [](const ChartsKey &key) { return std::make_shared<ChartsNotifier>(std::get<1>(key)); }};

} // namespace kivorel::catalogue
