/*
 * Runs the people fetches and keeps each result twice, as notifier state and as rows of a model,
 * which must change together. Both notifiers take a guard before the co_await and touch no member
 * afterwards if it has lapsed. The directory replaces its page on each fetch, while a person's
 * works grow page by page.
 */
#include "data/repositories/actors/actors_notifiers.h"

#include <QDebug>

namespace kivorel::actors {

QCoro::Task<void> CastListNotifier::fetchData(QString name, QString gender, int page, QString profession)
{
    auto alive = guard();
    // Taken before the wait: when two fetches overlap, the earlier one finds its ticket outdated
    // and writes nothing.
    const auto ticket = beginRequest();
    setState(CastListResultState());
    m_model.clear();
    try {
        auto fetch = kivorelCastListData(std::move(name), std::move(gender), page, std::move(profession));
        auto answer = co_await std::move(fetch);
        if (!alive || !isLatest(ticket))
            co_return;
        // The model is filled first because the next line moves the rows out of the answer.
        m_model.append(answer.results);
        setState(state().copyWith(std::move(answer.results), int(answer.totalpage)));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
}

template <class T>
QCoro::Task<void> ActorWorksNotifier<T>::fetchWorks(QString slug, std::optional<QString> sorder, int page, QString role)
{
    auto alive = this->guard();
    // m_slug starts without a value, so the first call also counts as a new slug.
    if (m_slug != slug) {
        this->setState({});
        m_model.clear();
        m_canFetchMore = true;
        m_slug = slug;
    }
    if (!m_canFetchMore) {
        qDebug().noquote() << "Cannot fetch more data.";
        co_return;
    }
    try {
        auto fetch = m_fetch(std::move(slug), page, std::move(role), std::move(sorder));
        auto page_ = co_await std::move(fetch);
        if (!alive)
            co_return;
        // The works paths ask for 10 rows: 7 rows end the paging, while exactly 10 leave it open
        // for another call.
        if (page_.size() < 10)
            m_canFetchMore = false;
        m_model.append(page_);
        auto list = this->state();
        list.insert(list.end(), page_.begin(), page_.end());
        this->setState(std::move(list));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
}

// The template's body is in this source file, so both types must be instantiated here for other
// sources to link.
template class ActorWorksNotifier<Posts>;
template class ActorWorksNotifier<Series>;

QCoro::Task<KivorelActorDetailModel> kivorelActorRecord(ActorKey key)
{
    auto [slug, role, sorder] = std::move(key);
    co_return co_await kivorelActorData(std::move(slug), std::move(role), std::move(sorder));
}

} // namespace kivorel::actors
