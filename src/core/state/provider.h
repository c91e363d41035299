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

#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "core/state/state_notifier.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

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

// ---------------------------------------------------------------- kinds

namespace detail {
// Adapts a create function written with or without the Ref parameter.
template <class R, class F>
std::function<R(Ref)> bind0(F f)
{
    if constexpr (std::is_invocable_v<F &, Ref>)
        return [f = std::move(f)](Ref r) -> R { return f(std::move(r)); };
    else
        return [f = std::move(f)](Ref) -> R { return f(); };
}
template <class R, class Arg, class F>
std::function<R(Ref, const Arg &)> bind1(F f)
{
    if constexpr (std::is_invocable_v<F &, Ref, const Arg &>)
        return [f = std::move(f)](Ref r, const Arg &a) -> R { return f(std::move(r), a); };
    else
        return [f = std::move(f)](Ref, const Arg &a) -> R { return f(a); };
}
} // namespace detail

// A value computed by a plain function.
template <class T>
struct ValueKind {
    using State = T;
    using Result = T;
    using Create = std::function<T(Ref)>;
    struct Extra { };
    static void build(Element<ValueKind> &e, Ref ref) { e.state = e.create(std::move(ref)); }
};

// A value fetched by a coroutine.
template <class T>
struct FutureKind {
    using State = AsyncValue<T>;
    using Result = QCoro::Task<T>;
    using Create = std::function<QCoro::Task<T>(Ref)>;
    struct Extra { };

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
template <class N>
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

template <class Kind>
class SingleProvider final : public ProviderBase {
public:
    using State = typename Kind::State;

    template <class F>
    SingleProvider(const ProviderOptions &options, F create)
        : ProviderBase(options), m_create(detail::bind0<typename Kind::Result>(std::move(create)))
    {
    }

    // A notifier provider may leave out the create function: make_shared<N>().
    explicit SingleProvider(const ProviderOptions &options) requires detail::IsSharedPtr<typename Kind::State>::value
        : SingleProvider(options, [] { return std::make_shared<typename State::element_type>(); })
    {
    }

    std::shared_ptr<ElementState<State>> lookup(ProviderContainer &container, bool create) const;
    void invalidateIn(ProviderContainer &container) const override;

private:
    typename Kind::Create m_create;
};

template <class Kind, class Arg>
class Family final : public ProviderBase {
public:
    using State = typename Kind::State;
    using Create = std::function<typename Kind::Result(Ref, const Arg &)>;

    // One member of the family; a cheap value naming (family, argument).
    class Member {
    public:
        using State = typename Kind::State;
        Member(const Family *family, Arg arg) : m_family(family), m_arg(std::move(arg)) { }
        const Arg &argument() const { return m_arg; }
        const Family &family() const { return *m_family; }
        bool autoDispose() const { return m_family->autoDispose(); }
        std::shared_ptr<ElementState<State>> lookup(ProviderContainer &container, bool create) const;
        void invalidateIn(ProviderContainer &container) const;

    private:
        const Family *m_family;
        Arg m_arg;
    };

    template <class F>
    Family(const ProviderOptions &options, F create)
        : ProviderBase(options), m_create(detail::bind1<typename Kind::Result, Arg>(std::move(create)))
    {
    }

    // A notifier family may leave out the create function: make_shared<N>(arg).
    explicit Family(const ProviderOptions &options) requires detail::IsSharedPtr<typename Kind::State>::value
        : Family(options, [](const Arg &a) { return std::make_shared<typename State::element_type>(a); })
    {
    }

    Member operator()(Arg arg) const { return Member(this, std::move(arg)); }

    // How many members the container holds now.
    std::size_t membersIn(ProviderContainer &container) const;
    void invalidateIn(ProviderContainer &container) const override;

private:
    Create m_create;
};

template <class T>
using Provider = SingleProvider<ValueKind<T>>;
template <class T>
using FutureProvider = SingleProvider<FutureKind<T>>;
template <class N>
using NotifierProvider = SingleProvider<NotifierKind<N>>;
template <class T, class Arg>
using ProviderFamily = Family<ValueKind<T>, Arg>;
template <class T, class Arg>
using FutureFamily = Family<FutureKind<T>, Arg>;
template <class N, class Arg>
using NotifierFamily = Family<NotifierKind<N>, Arg>;

// A settable value: `c.read(flagProvider)->set(true)`.
template <class T>
class StateProvider {
public:
    using Notifier = ValueNotifier<T>;
    using State = std::shared_ptr<Notifier>;

    StateProvider(const ProviderOptions &options, T initial)
        : m_provider(options, [initial] { return std::make_shared<Notifier>(initial); })
    {
    }

    const NotifierProvider<Notifier> &provider() const { return m_provider; }
    std::shared_ptr<ElementState<State>> lookup(ProviderContainer &c, bool create) const
    {
        return m_provider.lookup(c, create);
    }
    bool autoDispose() const { return m_provider.autoDispose(); }
    void invalidateIn(ProviderContainer &c) const { m_provider.invalidateIn(c); }

private:
    NotifierProvider<Notifier> m_provider;
};

// ---------------------------------------------------------------- definitions

template <class Kind>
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

template <class Kind>
void SingleProvider<Kind>::invalidateIn(ProviderContainer &container) const
{
    if (auto found = container.findSingle(id()))
        container.invalidateElement(found);
}

template <class Kind, class Arg>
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

template <class Kind, class Arg>
void Family<Kind, Arg>::Member::invalidateIn(ProviderContainer &container) const
{
    if (auto found = lookup(container, false))
        container.invalidateElement(found);
}

template <class Kind, class Arg>
std::size_t Family<Kind, Arg>::membersIn(ProviderContainer &container) const
{
    auto *table = container.findFamily(id());
    return table ? table->elements().size() : 0;
}

template <class Kind, class Arg>
void Family<Kind, Arg>::invalidateIn(ProviderContainer &container) const
{
    auto *table = container.findFamily(id());
    if (!table)
        return;
    for (const auto &element : table->elements())
        container.invalidateElement(element);
}

} // namespace kivorel::state
