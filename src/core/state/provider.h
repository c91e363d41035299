#pragma once

// The process-wide reactive state container.
//
// A provider is a declared, named source of one value; the container holds the
// value (an "element") while the provider is in use. A family is a provider
// keyed by an argument: equal arguments share one member and one value.
// Values are computed from a function, from a fetch coroutine (giving an
// AsyncValue), or owned by a StateNotifier. Keep-alive elements live for the
// run (the container outlives restarts of the view tree); auto-dispose ones are
// dropped when the last Watch ends. invalidate() recomputes a watched element
// and drops an unwatched one; an answer of a fetch that was superseded is never
// written.
//
// A data file declares its providers in a few lines of a header, as inline
// constants (each registers itself for ClearEverything wherever the header is
// compiled in):
//
//     // Fetch coroutine; a raised exception becomes the provider's error.
//     QCoro::Task<KivorelDetailModel> kivorelDetailData(QString postID);
//
//     // Auto-dispose family keyed by post id: one fetch per post id, shared by
//     // every watcher, dropped when the last title page goes; joins ClearEverything.
//     inline const state::FutureFamily<KivorelDetailModel, QString> kivorelDetailDataProvider{
//         {.name = "kivorelDetailDataProvider",
//          .lifetime = state::Lifetime::AutoDispose,
//          .clearRank = state::ClearRank::TitleRecords},
//         &kivorelDetailData};
//
//     // Keep-alive family (the default lifetime): cached per user id for the run.
//     inline const state::FutureFamily<KivorelUserDetailModel, QString> kivorelUserDetailDataProvider{
//         {.name = "kivorelUserDetailDataProvider", .clearRank = state::ClearRank::UserDetails},
//         &kivorelUserDetailData};
//
//     // Keep-alive notifier family: make_shared<OnlinePlayNotifier>(postId) per key.
//     inline const state::NotifierFamily<OnlinePlayNotifier, QString> onlinePlayProvider{
//         {.name = "onlinePlayProvider"}};
//
//     // A process-wide flag.
//     inline const state::StateProvider<bool> sideBarIsOpenProvider{{.name = "sideBarIsOpenProvider"}, false};
//
// A create function may take a Ref first (`[](state::Ref ref, const QString &id)`)
// to watch or read other providers; it is optional.
//
// Use from C++:
//
//     auto &c = state::ProviderContainer::instance();
//     auto w = c.watch(kivorelDetailDataProvider(postId), [this] { redraw(); });
//     const AsyncValue<KivorelDetailModel> &v = w.state();   // while w lives
//     co_await c.read(onlinePlayProvider(postId))->fetchOnlinePlayData();
//     c.read(sideBarIsOpenProvider)->set(true);
//     c.invalidate(kivorelDetailDataProvider);               // the whole family
//
// QML never names a provider: a page's controller watches what the page shows.
//
// Everything runs on the GUI thread.

#include "state/async_value.h"
#include "state/state_notifier.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kivorel::state {

enum class Lifetime { KeepAlive, AutoDispose };

// Where a user-bound provider stands in ClearEverything's order. A provider
// joins by naming its rank in its options:
//
//     {.name = "seenProvider", .clearRank = state::ClearRank::Seen}
namespace ClearRank {
inline constexpr int TitleRecords = 10;
inline constexpr int Seen = 20;
inline constexpr int Tickets = 30;
inline constexpr int Watchlists = 40;
inline constexpr int TitleRequests = 50;
inline constexpr int UserDetails = 60;
inline constexpr int Wishlist = 70;
} // namespace ClearRank

struct ProviderOptions {
    // The provider's name, as its declaration spells it.
    const char *name = "";
    Lifetime lifetime = Lifetime::KeepAlive;
    // Above 0: ClearEverything::invalidateAll invalidates it, lower ranks first.
    int clearRank = 0;
};

class ProviderContainer;
class ElementBase;
template<class S>
class Watch;

// ---------------------------------------------------------------- hashing

template<class T>
struct ArgHash;

namespace detail {
template<class T>
struct IsTuple : std::false_type {};
template<class... A>
struct IsTuple<std::tuple<A...>> : std::true_type {};
template<class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};
template<class T>
struct IsSharedPtr : std::false_type {};
template<class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

inline std::size_t combineHash(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace detail

// Hash of a family argument: std::hash, else qHash, and tuples element-wise.
template<class T>
struct ArgHash {
    std::size_t operator()(const T &v) const
    {
        if constexpr (detail::IsTuple<T>::value) {
            std::size_t seed = 0;
            std::apply([&](const auto &...e) {
                ((seed = detail::combineHash(seed, ArgHash<std::decay_t<decltype(e)>>{}(e))), ...);
            }, v);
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
        : m_element(std::move(element)), m_generation(generation) {}

    // False once the element was rebuilt (invalidated) or dropped.
    bool mounted() const;

    // Reads another provider's current state and rebuilds this one when it changes.
    template<class P>
    typename P::State watch(const P &provider) const;
    template<class P>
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

    void start();   // first build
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

template<class S>
class ElementState : public ElementBase {
public:
    S state{};
    void setState(S next)
    {
        state = std::move(next);
        notify();
    }
};

template<class Kind>
class Element final : public ElementState<typename Kind::State> {
public:
    typename Kind::Create create;
    typename Kind::Extra extra;

protected:
    void build(Ref ref) override { Kind::build(*this, std::move(ref)); }
};

// ---------------------------------------------------------------- kinds

namespace detail {
// Adapts a create function written with or without the Ref parameter.
template<class R, class F>
std::function<R(Ref)> bind0(F f)
{
    if constexpr (std::is_invocable_v<F &, Ref>)
        return [f = std::move(f)](Ref r) -> R { return f(std::move(r)); };
    else
        return [f = std::move(f)](Ref) -> R { return f(); };
}
template<class R, class Arg, class F>
std::function<R(Ref, const Arg &)> bind1(F f)
{
    if constexpr (std::is_invocable_v<F &, Ref, const Arg &>)
        return [f = std::move(f)](Ref r, const Arg &a) -> R { return f(std::move(r), a); };
    else
        return [f = std::move(f)](Ref, const Arg &a) -> R { return f(a); };
}
} // namespace detail

// A value computed by a plain function.
template<class T>
struct ValueKind {
    using State = T;
    using Result = T;
    using Create = std::function<T(Ref)>;
    struct Extra {};
    static void build(Element<ValueKind> &e, Ref ref) { e.state = e.create(std::move(ref)); }
};

// A value fetched by a coroutine.
template<class T>
struct FutureKind {
    using State = AsyncValue<T>;
    using Result = QCoro::Task<T>;
    using Create = std::function<QCoro::Task<T>(Ref)>;
    struct Extra {};

    static void build(Element<FutureKind> &e, Ref ref)
    {
        e.state = State::loading(e.state.optional());
        run(e.weak_from_this(), e.generation, e.create, std::move(ref));
    }

    // Detached: owns copies of everything it needs, and writes only while its
    // element lives and has not been rebuilt since.
    static QCoro::Task<void> run(std::weak_ptr<ElementBase> weak, quint64 generation, Create create, Ref ref)
    {
        std::optional<State> next;
        try {
            auto task = create(std::move(ref));
            next = State::data(co_await std::move(task));
        } catch (...) {
            next = State::error(std::current_exception());
        }
        auto element = weak.lock();
        if (!element || !element->isCurrent(generation))
            co_return;
        static_cast<ElementState<State> &>(*element).setState(std::move(*next));
    }
};

// A state notifier; watchers hear every change of its state.
template<class N>
struct NotifierKind {
    using State = std::shared_ptr<N>;
    using Result = std::shared_ptr<N>;
    using Create = std::function<std::shared_ptr<N>(Ref)>;
    struct Extra {
        Subscription subscription;
    };

    static void build(Element<NotifierKind> &e, Ref ref)
    {
        e.extra.subscription.reset();
        e.state = e.create(std::move(ref));
        if (e.state) {
            e.extra.subscription = e.state->listen([weak = e.weak_from_this()] {
                if (auto element = weak.lock())
                    element->notify();
            });
        }
    }
};

// ---------------------------------------------------------------- providers

// Common part of every declared provider and family: identity, name, options.
// Declared objects must outlive the containers that use them (declare them as
// namespace-scope constants).
class ProviderBase {
public:
    explicit ProviderBase(const ProviderOptions &options);
    virtual ~ProviderBase();
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    quint64 id() const { return m_id; }
    QString name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }
    bool autoDispose() const { return m_lifetime == Lifetime::AutoDispose; }
    int clearRank() const { return m_clearRank; }

    // A provider drops or rebuilds its element; a family does so for every member.
    virtual void invalidateIn(ProviderContainer &container) const = 0;

private:
    quint64 m_id;
    QString m_name;
    Lifetime m_lifetime;
    int m_clearRank;
};

template<class Kind>
class SingleProvider final : public ProviderBase {
public:
    using State = typename Kind::State;

    template<class F>
    SingleProvider(const ProviderOptions &options, F create)
        : ProviderBase(options), m_create(detail::bind0<typename Kind::Result>(std::move(create))) {}

    // A notifier provider may leave out the create function: make_shared<N>().
    explicit SingleProvider(const ProviderOptions &options)
        requires detail::IsSharedPtr<typename Kind::State>::value
        : SingleProvider(options, [] { return std::make_shared<typename State::element_type>(); }) {}

    std::shared_ptr<ElementState<State>> lookup(ProviderContainer &container, bool create) const;
    void invalidateIn(ProviderContainer &container) const override;

private:
    typename Kind::Create m_create;
};

template<class Kind, class Arg>
class Family final : public ProviderBase {
public:
    using State = typename Kind::State;
    using Create = std::function<typename Kind::Result(Ref, const Arg &)>;

    // One member of the family; a cheap value naming (family, argument).
    class Member {
    public:
        using State = typename Kind::State;
        Member(const Family *family, Arg arg) : m_family(family), m_arg(std::move(arg)) {}
        const Arg &argument() const { return m_arg; }
        const Family &family() const { return *m_family; }
        bool autoDispose() const { return m_family->autoDispose(); }
        std::shared_ptr<ElementState<State>> lookup(ProviderContainer &container, bool create) const;
        void invalidateIn(ProviderContainer &container) const;

    private:
        const Family *m_family;
        Arg m_arg;
    };

    template<class F>
    Family(const ProviderOptions &options, F create)
        : ProviderBase(options), m_create(detail::bind1<typename Kind::Result, Arg>(std::move(create))) {}

    // A notifier family may leave out the create function: make_shared<N>(arg).
    explicit Family(const ProviderOptions &options)
        requires detail::IsSharedPtr<typename Kind::State>::value
        : Family(options, [](const Arg &a) { return std::make_shared<typename State::element_type>(a); }) {}

    Member operator()(Arg arg) const { return Member(this, std::move(arg)); }

    // How many members the container holds now.
    std::size_t membersIn(ProviderContainer &container) const;
    void invalidateIn(ProviderContainer &container) const override;

private:
    Create m_create;
};

template<class T>
using Provider = SingleProvider<ValueKind<T>>;
template<class T>
using FutureProvider = SingleProvider<FutureKind<T>>;
template<class N>
using NotifierProvider = SingleProvider<NotifierKind<N>>;
template<class T, class Arg>
using ProviderFamily = Family<ValueKind<T>, Arg>;
template<class T, class Arg>
using FutureFamily = Family<FutureKind<T>, Arg>;
template<class N, class Arg>
using NotifierFamily = Family<NotifierKind<N>, Arg>;

// A settable value: `c.read(flagProvider)->set(true)`.
template<class T>
class StateProvider {
public:
    using Notifier = ValueNotifier<T>;
    using State = std::shared_ptr<Notifier>;

    StateProvider(const ProviderOptions &options, T initial)
        : m_provider(options, [initial] { return std::make_shared<Notifier>(initial); }) {}

    const NotifierProvider<Notifier> &provider() const { return m_provider; }
    std::shared_ptr<ElementState<State>> lookup(ProviderContainer &c, bool create) const { return m_provider.lookup(c, create); }
    bool autoDispose() const { return m_provider.autoDispose(); }
    void invalidateIn(ProviderContainer &c) const { m_provider.invalidateIn(c); }

private:
    NotifierProvider<Notifier> m_provider;
};

// ---------------------------------------------------------------- watching

// An RAII watch of one provider or member: keeps it alive and calls the
// listener after each change. Auto-dispose elements go with the last watch.
template<class S>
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
template<class Arg>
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

    template<class P>
    [[nodiscard]] Watch<typename P::State> watch(const P &provider, std::function<void()> onChange = {})
    {
        return Watch<typename P::State>(provider.lookup(*this, true), std::move(onChange));
    }

    // The current state. An auto-dispose element that nobody watches is
    // dropped on the next turn of the event loop.
    template<class P>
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
    template<class P>
    auto future(const P &provider)
    {
        using S = typename P::State;
        static_assert(IsAsyncValue<S>::value, "future() needs a provider of an AsyncValue");
        return settled<typename IsAsyncValue<S>::Data>(watch(provider));
    }

    // Provider or member: rebuilt when watched, dropped otherwise. Family: each member.
    template<class P>
    void invalidate(const P &provider) { provider.invalidateIn(*this); }

    template<class P>
    bool contains(const P &provider) { return bool(provider.lookup(*this, false)); }

    // Internals used by providers and watches.
    void invalidateElement(const std::shared_ptr<ElementBase> &element);
    void released(const std::shared_ptr<ElementBase> &element);
    std::shared_ptr<ElementBase> findSingle(quint64 id) const;
    void adoptSingle(quint64 id, const std::shared_ptr<ElementBase> &element, bool autoDispose);
    template<class Arg>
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
        void await_suspend(std::coroutine_handle<> handle)
        {
            auto id = std::make_shared<ListenerId>(0);
            *id = element->addListener([weak = std::weak_ptr<ElementBase>(element), id, handle] {
                if (auto e = weak.lock())
                    e->removeListener(*id);
                handle.resume();
            });
        }
        void await_resume() const noexcept {}
    };

    template<class T>
    static QCoro::Task<T> settled(Watch<AsyncValue<T>> watch);

    std::unordered_map<quint64, std::shared_ptr<ElementBase>> m_singles;
    std::unordered_map<quint64, std::unique_ptr<detail::FamilySlotsBase>> m_families;
};

// ---------------------------------------------------------------- definitions

// A create function that throws (a value provider, a notifier's constructor)
// leaves no half-built element behind; the next use tries again.
inline void startOrDrop(ElementBase &element)
{
    try {
        element.start();
    } catch (...) {
        element.dispose();
        throw;
    }
}

template<class S>
Watch<S>::Watch(std::shared_ptr<ElementState<S>> element, std::function<void()> listener)
    : m_element(std::move(element))
{
    ++m_element->watchers;
    if (listener)
        m_listener = m_element->addListener(std::move(listener));
}

template<class S>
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

template<class T>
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

template<class P>
typename P::State Ref::watch(const P &provider) const
{
    auto self = current();
    if (!self || !self->container)
        return typename P::State{};
    auto &container = *self->container;
    const quint64 gen = m_generation;
    auto w = std::make_shared<Watch<typename P::State>>(
        container.watch(provider, [weak = m_element, gen] {
            auto e = weak.lock();
            if (e && e->isCurrent(gen) && e->container)
                e->container->invalidateElement(e);
        }));
    typename P::State state = w->state();
    self->addDependency(std::move(w));
    return state;
}

template<class P>
typename P::State Ref::read(const P &provider) const
{
    auto self = current();
    if (!self || !self->container)
        return typename P::State{};
    return self->container->read(provider);
}

template<class Kind>
std::shared_ptr<ElementState<typename Kind::State>> SingleProvider<Kind>::lookup(ProviderContainer &container,
                                                                                bool create) const
{
    using ES = ElementState<State>;
    if (auto found = container.findSingle(id()))
        return std::static_pointer_cast<ES>(found);
    if (!create)
        return {};
    auto element = std::make_shared<Element<Kind>>();
    element->create = m_create;
    container.adoptSingle(id(), element, autoDispose());
    startOrDrop(*element);
    return element;
}

template<class Kind>
void SingleProvider<Kind>::invalidateIn(ProviderContainer &container) const
{
    if (auto found = container.findSingle(id()))
        container.invalidateElement(found);
}

template<class Kind, class Arg>
std::shared_ptr<ElementState<typename Kind::State>> Family<Kind, Arg>::Member::lookup(ProviderContainer &container,
                                                                                     bool create) const
{
    using ES = ElementState<State>;
    auto &table = container.familySlots<Arg>(m_family->id());
    if (auto it = table.members.find(m_arg); it != table.members.end())
        return std::static_pointer_cast<ES>(it->second);
    if (!create)
        return {};
    auto element = std::make_shared<Element<Kind>>();
    element->create = [fn = m_family->m_create, arg = m_arg](Ref r) { return fn(std::move(r), arg); };
    element->container = &container;
    element->autoDispose = m_family->autoDispose();
    element->detach = [table = &table, arg = m_arg, raw = element.get()] {
        auto it = table->members.find(arg);
        if (it != table->members.end() && it->second.get() == raw)
            table->members.erase(it);
    };
    table.members.emplace(m_arg, element);
    startOrDrop(*element);
    return element;
}

template<class Kind, class Arg>
void Family<Kind, Arg>::Member::invalidateIn(ProviderContainer &container) const
{
    if (auto found = lookup(container, false))
        container.invalidateElement(found);
}

template<class Kind, class Arg>
std::size_t Family<Kind, Arg>::membersIn(ProviderContainer &container) const
{
    auto *table = container.findFamily(id());
    return table ? table->elements().size() : 0;
}

template<class Kind, class Arg>
void Family<Kind, Arg>::invalidateIn(ProviderContainer &container) const
{
    auto *table = container.findFamily(id());
    if (!table)
        return;
    for (const auto &element : table->elements())
        container.invalidateElement(element);
}

} // namespace kivorel::state
