#pragma once

// The container of provider state: the elements that hold the values of the
// providers in use, the watches that keep them alive, and the ProviderContainer
// that owns them. Providers themselves are declared in state/provider.h.

#include "core/state/async_value.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kivorel::state {

class ProviderContainer;
class ElementBase;
template <class S>
class Watch;

// ---------------------------------------------------------------- hashing

template <class T>
struct ArgHash;

namespace detail {
template <class T>
struct IsTuple : std::false_type {
};
template <class... A>
struct IsTuple<std::tuple<A...>> : std::true_type {
};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {
};
template <class T>
struct IsSharedPtr : std::false_type {
};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
};

inline std::size_t combineHash(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace detail

// Hash of a family argument: std::hash, else qHash, and tuples element-wise.
template <class T>
struct ArgHash {
    std::size_t operator()(const T &v) const
    {
        if constexpr (detail::IsTuple<T>::value) {
            std::size_t seed = 0;
            std::apply(
                [&](const auto &...e) {
                    ((seed = detail::combineHash(seed, ArgHash<std::decay_t<decltype(e)>>{}(e))), ...);
                },
                v);
            return seed;
        } else if constexpr (requires { std::hash<T>{}(v); }) {
            return std::hash<T>{}(v);
        } else {
            return std::size_t(qHash(v));
        }
    }
};

// ---------------------------------------------------------------- elements

using ListenerId = quint64;

// A handle given to a provider's create function: reads and watches other
// providers and registers clean-up. It stays safe to use after the element was
// rebuilt or dropped (it then does nothing), so a fetch coroutine may keep it.
class Ref {
public:
    Ref() = default;
    Ref(std::weak_ptr<ElementBase> element, quint64 generation)
        : m_element(std::move(element)), m_generation(generation)
    {
    }

    // False once the element was rebuilt (invalidated) or dropped.
    bool mounted() const;

    // Reads another provider's current state and rebuilds this one when it changes.
    template <class P>
    typename P::State watch(const P &provider) const;
    template <class P>
    typename P::State read(const P &provider) const;

    void onDispose(std::function<void()> fn) const;
    void invalidateSelf() const;

private:
    std::shared_ptr<ElementBase> current() const;

    std::weak_ptr<ElementBase> m_element;
    quint64 m_generation = 0;
};

class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    virtual ~ElementBase() = default;

    ProviderContainer *container = nullptr; // null once the container died
    bool autoDispose = false;
    bool disposed = false;
    int watchers = 0;
    quint64 generation = 0; // grows at every build and at disposal
    std::function<void()> detach; // removes this element from its container slot

    bool isCurrent(quint64 gen) const { return !disposed && gen == generation; }

    ListenerId addListener(std::function<void()> fn);
    void removeListener(ListenerId id);
    void notify();

    void start(); // first build
    void rebuild(); // invalidation of a watched element
    void dispose(); // drop: runs clean-ups, stops late answers, leaves the container

    void addDependency(std::shared_ptr<void> watch) { m_dependencies.push_back(std::move(watch)); }
    void addDisposer(std::function<void()> fn) { m_disposers.push_back(std::move(fn)); }

protected:
    virtual void build(Ref ref) = 0;

private:
    void cleanUp();

    std::map<ListenerId, std::function<void()>> m_listeners;
    ListenerId m_nextListener = 1;
    std::vector<std::shared_ptr<void>> m_dependencies;
    std::vector<std::function<void()>> m_disposers;
};

template <class S>
class ElementState : public ElementBase {
public:
    S state{};
    void setState(S next)
    {
        state = std::move(next);
        notify();
    }
};

template <class Kind>
class Element final : public ElementState<typename Kind::State> {
public:
    typename Kind::Create create;
    typename Kind::Extra extra;

protected:
    void build(Ref ref) override { Kind::build(*this, std::move(ref)); }
};

// A create function that throws (a value provider, a notifier's constructor)
// leaves no half-built element behind; the next use tries again.
void startOrDrop(ElementBase &element);

// ---------------------------------------------------------------- watching

// An RAII watch of one provider or member: keeps it alive and calls the
// listener after each change. Auto-dispose elements go with the last watch.
template <class S>
class Watch {
public:
    Watch() = default;
    Watch(std::shared_ptr<ElementState<S>> element, std::function<void()> listener);
    Watch(Watch &&other) noexcept { *this = std::move(other); }
    Watch &operator=(Watch &&other) noexcept
    {
        if (this != &other) {
            release();
            m_element = std::move(other.m_element);
            m_listener = std::exchange(other.m_listener, 0);
        }
        return *this;
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;
    ~Watch() { release(); }

    explicit operator bool() const { return bool(m_element); }
    const S &state() const { return m_element->state; }
    const std::shared_ptr<ElementState<S>> &element() const { return m_element; }
    void release();

private:
    std::shared_ptr<ElementState<S>> m_element;
    ListenerId m_listener = 0;
};

// ---------------------------------------------------------------- container

namespace detail {
struct FamilySlotsBase {
    virtual ~FamilySlotsBase() = default;
    virtual std::vector<std::shared_ptr<ElementBase>> elements() const = 0;
};
template <class Arg>
struct FamilySlots final : FamilySlotsBase {
    std::unordered_map<Arg, std::shared_ptr<ElementBase>, ArgHash<Arg>> members;
    std::vector<std::shared_ptr<ElementBase>> elements() const override
    {
        std::vector<std::shared_ptr<ElementBase>> out;
        out.reserve(members.size());
        for (const auto &m : members)
            out.push_back(m.second);
        return out;
    }
};
} // namespace detail

class ProviderContainer {
public:
    ProviderContainer() = default;
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The one container of the process; it outlives restarts of the view tree.
    static ProviderContainer &instance();

    template <class P>
    [[nodiscard]] Watch<typename P::State> watch(const P &provider, std::function<void()> onChange = {})
    {
        return Watch<typename P::State>(provider.lookup(*this, true), std::move(onChange));
    }

    // The current state. An auto-dispose element that nobody watches is
    // dropped on the next turn of the event loop.
    template <class P>
    typename P::State read(const P &provider)
    {
        auto element = provider.lookup(*this, true);
        typename P::State state = element->state;
        if (element->autoDispose && element->watchers == 0)
            dropLater(element);
        return state;
    }

    // The value of an asynchronous provider once it has settled: its data, or
    // its error raised again. The provider is watched (kept alive) meanwhile.
    template <class P>
    auto future(const P &provider)
    {
        using S = typename P::State;
        static_assert(IsAsyncValue<S>::value, "future() needs a provider of an AsyncValue");
        return settled<typename IsAsyncValue<S>::Data>(watch(provider));
    }

    // Provider or member: rebuilt when watched, dropped otherwise. Family: each member.
    template <class P>
    void invalidate(const P &provider)
    {
        provider.invalidateIn(*this);
    }

    template <class P>
    bool contains(const P &provider)
    {
        return bool(provider.lookup(*this, false));
    }

    // Internals used by providers and watches.
    void invalidateElement(const std::shared_ptr<ElementBase> &element);
    void released(const std::shared_ptr<ElementBase> &element);
    std::shared_ptr<ElementBase> findSingle(quint64 id) const;
    void adoptSingle(quint64 id, const std::shared_ptr<ElementBase> &element, bool autoDispose);
    template <class Arg>
    detail::FamilySlots<Arg> &familySlots(quint64 id)
    {
        auto &slot = m_families[id];
        if (!slot)
            slot = std::make_unique<detail::FamilySlots<Arg>>();
        return static_cast<detail::FamilySlots<Arg> &>(*slot);
    }
    detail::FamilySlotsBase *findFamily(quint64 id) const;

private:
    void dropLater(const std::shared_ptr<ElementBase> &element);

    // Resumes the awaiting coroutine at the element's next change.
    struct NextChange {
        std::shared_ptr<ElementBase> element;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept { }
    };

    template <class T>
    static QCoro::Task<T> settled(Watch<AsyncValue<T>> watch);

    std::unordered_map<quint64, std::shared_ptr<ElementBase>> m_singles;
    std::unordered_map<quint64, std::unique_ptr<detail::FamilySlotsBase>> m_families;
};

// ---------------------------------------------------------------- definitions

template <class S>
Watch<S>::Watch(std::shared_ptr<ElementState<S>> element, std::function<void()> listener)
    : m_element(std::move(element))
{
    ++m_element->watchers;
    if (listener)
        m_listener = m_element->addListener(std::move(listener));
}

template <class S>
void Watch<S>::release()
{
    if (!m_element)
        return;
    auto element = std::move(m_element);
    if (m_listener)
        element->removeListener(std::exchange(m_listener, 0));
    --element->watchers;
    if (element->container)
        element->container->released(element);
}

template <class T>
QCoro::Task<T> ProviderContainer::settled(Watch<AsyncValue<T>> watch)
{
    while (watch.state().isLoading()) {
        // A named awaiter: GCC 12 may destroy a braced temporary inside co_await twice.
        NextChange next{watch.element()};
        co_await next;
    }
    const AsyncValue<T> &state = watch.state();
    if (state.hasError()) {
        if (state.exception())
            std::rethrow_exception(state.exception());
        throw std::runtime_error(state.errorText().toStdString());
    }
    co_return state.value();
}

template <class P>
typename P::State Ref::watch(const P &provider) const
{
    auto self = current();
    if (!self || !self->container)
        return typename P::State{};
    auto &container = *self->container;
    const quint64 gen = m_generation;
    auto w = std::make_shared<Watch<typename P::State>>(container.watch(provider, [weak = m_element, gen] {
        auto e = weak.lock();
        if (e && e->isCurrent(gen) && e->container)
            e->container->invalidateElement(e);
    }));
    typename P::State state = w->state();
    self->addDependency(std::move(w));
    return state;
}

template <class P>
typename P::State Ref::read(const P &provider) const
{
    auto self = current();
    if (!self || !self->container)
        return typename P::State{};
    return self->container->read(provider);
}

} // namespace kivorel::state
