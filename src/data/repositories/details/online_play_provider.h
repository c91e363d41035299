#pragma once

#include "core/state/provider.h"
#include "data/models/online_play_model.h"
#include "data/repositories/api_call.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel {

// One title's streaming record: loading at creation and at the start of every fetch,
// then data or an error. Only the newest fetch sets the outcome: an older one that
// answers later is dropped.
class OnlinePlayNotifier : public state::StateNotifier<state::AsyncValue<OnlinePlayModel>> {
public:
    explicit OnlinePlayNotifier(QString postId);

    const QString &postId() const { return m_postId; }

    // POST "getonlineplay"; never throws. No usable answer gives the error
    // "Failed to load online play data"; a raised error is printed with
    // "Error fetching online play data: " and kept as the error.
    QCoro::Task<void> fetchOnlinePlayData();

private:
    QString m_postId;
};

// Keep-alive per post id for the run; not cleared at sign-in or sign-out. Callers read
// the notifier, await the fetch and read the state once:
//     auto n = ProviderContainer::instance().read(onlinePlayProvider(postId));
//     co_await n->fetchOnlinePlayData();
//     const auto &state = n->state();
inline const state::NotifierFamily<OnlinePlayNotifier, QString> onlinePlayProvider{{.name = "onlinePlayProvider"}};

} // namespace kivorel
