#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kivorel::state {

namespace detail {
struct ListenerTable {
    std::map<quint64, std::function<void()>> listeners;
    quint64 next = 1;
};
} // namespace detail

// Ends a listener registration when destroyed; safe after the notifier died.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerTable> table, quint64 id) : m_table(std::move(table)), m_id(id) { }
    Subscription(Subscription &&other) noexcept { *this = std::move(other); }
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_table = std::move(other.m_table);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto t = m_table.lock())
            t->listeners.erase(m_id);
        m_table.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<detail::ListenerTable> m_table;
    quint64 m_id = 0;
};

// True while the object it was taken from lives. A coroutine takes one before
// its first co_await and checks it after every resume.
class LifeGuard {
public:
    LifeGuard() = default;
    explicit LifeGuard(std::weak_ptr<void> token) : m_token(std::move(token)) { }
    explicit operator bool() const { return !m_token.expired(); }

private:
    std::weak_ptr<void> m_token;
};

// An object owning one state; every setState tells the listeners.
//
// A fetching method guards itself, because the notifier may be dropped (by
// invalidation or auto-dispose) while it waits:
//
//     QCoro::Task<void> OnlinePlayNotifier::fetchOnlinePlayData() {
//         auto alive = guard();
//         setState(AsyncValue<OnlinePlayModel>::loading());
//         auto reply = co_await ...;
//         if (!alive) co_return;          // nobody holds this notifier any more
//         setState(AsyncValue<OnlinePlayModel>::data(...));
//     }
//
// Where a newer request must win over an older one that answers late, take a
// ticket with beginRequest() and write only while isLatest(ticket).
template <class S>
class StateNotifier {
public:
    using State = S;

    explicit StateNotifier(S initial = S()) : m_state(std::move(initial)) { }
    virtual ~StateNotifier() = default;
    StateNotifier(const StateNotifier &) = delete;
    StateNotifier &operator=(const StateNotifier &) = delete;

    const S &state() const { return m_state; }

    [[nodiscard]] Subscription listen(std::function<void()> listener)
    {
        const quint64 id = m_table->next++;
        m_table->listeners.emplace(id, std::move(listener));
        return Subscription(m_table, id);
    }

    LifeGuard guard() const { return LifeGuard(m_table); }

protected:
    void setState(S next)
    {
        m_state = std::move(next);
        notifyListeners();
    }

    quint64 beginRequest() { return ++m_request; }
    bool isLatest(quint64 ticket) const { return ticket == m_request; }

    void notifyListeners()
    {
        // Listeners may end themselves or others, or drop this notifier.
        auto table = m_table;
        std::vector<quint64> ids;
        ids.reserve(table->listeners.size());
        for (const auto &entry : table->listeners)
            ids.push_back(entry.first);
        for (quint64 id : ids) {
            auto it = table->listeners.find(id);
            if (it == table->listeners.end())
                continue;
            auto fn = it->second;
            fn();
        }
    }

private:
    S m_state;
    std::shared_ptr<detail::ListenerTable> m_table = std::make_shared<detail::ListenerTable>();
    quint64 m_request = 0;
};

// A notifier whose state anyone may set: process-wide flags and small values.
template <class T>
class ValueNotifier : public StateNotifier<T> {
public:
    using StateNotifier<T>::StateNotifier;
    void set(T value) { this->setState(std::move(value)); }
};

} // namespace kivorel::state
