#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

namespace kivorel::account {

// The notifier a page of lists shows. Each load starts from a fresh one: what the page
// held before is thrown away, so a load never shows rows of another.
template <class Notifier>
class FreshNotifier {
public:
    // Told at each change of the notifier watched; `renewed` when it is another notifier.
    using Changed = std::function<void(bool renewed)>;

    explicit FreshNotifier(Changed changed) : m_changed(std::move(changed)) { }

    const std::shared_ptr<Notifier> &get() const { return m_notifier; }

    // One load: a fresh notifier of `provider` watched, `fetch(notifier)` awaited, then
    // `end()` (the loading view's end) only while `owner` lives and `latest()` holds, as
    // of overlapping loads only the newest may end it. True when it ended it.
    template <class Member, class Fetch, class Latest, class End>
    static QCoro::Task<bool> load(QObject *owner, FreshNotifier &fresh, state::ProviderContainer &container,
                                  Member provider, Fetch fetch, Latest latest, End end)
    {
        QPointer<QObject> self(owner);
        // Held here: the notifier lives on while its page loads, whatever happens to the page.
        const std::shared_ptr<Notifier> notifier = fresh.renew(container, provider);
        auto fetching = fetch(*notifier);
        co_await std::move(fetching);
        if (!self || !latest())
            co_return false;
        end();
        co_return true;
    }

private:
    template <class Member>
    std::shared_ptr<Notifier> renew(state::ProviderContainer &container, const Member &provider)
    {
        m_watch.release();
        m_notifier.reset();
        container.invalidate(provider);
        m_watch = container.watch(provider, [this] {
            const bool renewed = m_watch.state() != m_notifier;
            m_notifier = m_watch.state();
            m_changed(renewed);
        });
        m_notifier = m_watch.state();
        m_changed(true);
        return m_notifier;
    }

    Changed m_changed;
    std::shared_ptr<Notifier> m_notifier;
    state::Watch<std::shared_ptr<Notifier>> m_watch;
};

} // namespace kivorel::account
