/*
 * Fetches one title's streaming record and publishes each stage through setState: loading, then
 * data or an error. Errors thrown by the request and by the reader meet in one variable, so a
 * single place at the end prints and stores them; an unusable answer is stored as an error without
 * a console line.
 */
#include "data/repositories/details/online_play_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/details/online_play_fetch.h"

#include <QDebug>

namespace kivorel {

using Value = state::AsyncValue<OnlinePlayModel>;

OnlinePlayNotifier::OnlinePlayNotifier(QString postId) : m_postId(std::move(postId)) { }

QCoro::Task<void> OnlinePlayNotifier::fetchOnlinePlayData()
{
    // Both are taken before the await, since the holder can be dropped or fetched again while the
    // request runs. Afterwards alive is tested first, so a dropped holder is not asked for its
    // latest ticket.
    const auto alive = guard();
    const auto ticket = beginRequest();
    setState(Value::loading());

    std::exception_ptr raised;
    json::MaybeAnswer answer;
    try {
        answer = co_await apiPost(kOnlinePlayPath, onlinePlayBody(m_postId.toStdString()));
    } catch (...) {
        raised = std::current_exception();
    }
    // A dropped holder, or a newer fetch, owns the state now.
    if (!alive || !isLatest(ticket))
        co_return;

    if (!raised) {
        if (!answer || !answer->body.is_object()) {
            setState(Value::error(std::make_exception_ptr(json::FetchError(kOnlinePlayFailed))));
            co_return;
        }
        try {
            setState(Value::data(OnlinePlayModel::fromJson(answer->body)));
            co_return;
        } catch (...) {
            raised = std::current_exception();
        }
    }
    const Value failed = Value::error(raised);
    qDebug().noquote() << kOnlinePlayErrorPrefix + failed.errorText();
    setState(failed);
}

} // namespace kivorel
