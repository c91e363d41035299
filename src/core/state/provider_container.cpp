/*
 * Runs the life of provider elements, from first build through rebuilds to disposal and removal
 * from the container's tables. Invalidation either rebuilds an element, which then notifies its
 * listeners, or disposes of it; a dependent element listening there invalidates itself in turn, so
 * changes travel along the dependencies. Rebuilding and disposal both raise the generation, so a
 * Ref or fetch that holds an older number finds itself out of date and does nothing.
 */
#include "core/state/provider_container.h"

#include "core/state/clear_everything.h"

#include <QTimer>

namespace kivorel::state {

// ---------------------------------------------------------------- Ref

std::shared_ptr<ElementBase> Ref::current() const
{
    auto element = m_element.lock();
    if (!element || !element->isCurrent(m_generation))
        return {};
    return element;
}

bool Ref::mounted() const { return bool(current()); }

void Ref::onDispose(std::function<void()> fn) const
{
    if (auto self = current())
        self->addDisposer(std::move(fn));
}

void Ref::invalidateSelf() const
{
    if (auto self = current(); self && self->container)
        self->container->invalidateElement(self);
}

// ---------------------------------------------------------------- ElementBase

ListenerId ElementBase::addListener(std::function<void()> fn)
{
    const ListenerId id = m_nextListener++;
    m_listeners.emplace(id, std::move(fn));
    return id;
}

void ElementBase::removeListener(ListenerId id) { m_listeners.erase(id); }

void ElementBase::notify()
{
    if (disposed)
        return;
    // A listener may end watches (its own or others') or drop this element.
    auto keep = shared_from_this();
    // Ids are copied because a listener may change the map: one removed meanwhile is skipped, one
    // added meanwhile waits for the next change.
    std::vector<ListenerId> ids;
    ids.reserve(m_listeners.size());
    for (const auto &entry : m_listeners)
        ids.push_back(entry.first);
    for (ListenerId id : ids) {
        if (disposed)
            return;
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        // Called through a copy, since a listener that removes itself would otherwise destroy the
        // function while it runs.
        auto fn = it->second;
        fn();
    }
}

void ElementBase::start() { build(Ref(weak_from_this(), generation)); }

void ElementBase::rebuild()
{
    if (disposed)
        return;
    auto keep = shared_from_this();
    cleanUp();
    // Raised after the clean-ups, so disposers still find their Ref mounted during a rebuild,
    // unlike in dispose().
    ++generation;
    build(Ref(weak_from_this(), generation));
    notify();
}

void ElementBase::dispose()
{
    if (disposed)
        return;
    // Detaching erases the table's reference, which may be the last one.
    auto keep = shared_from_this();
    // Set before any callback runs, so a nested dispose() returns at once.
    disposed = true;
    ++generation;
    // The slot is freed before the clean-ups, so one that looks the provider up again gets a new
    // element.
    if (detach)
        std::exchange(detach, nullptr)();
    cleanUp();
}

void ElementBase::cleanUp()
{
    auto disposers = std::exchange(m_disposers, {});
    for (auto &fn : disposers)
        fn();
    // Ending these watches may drop other auto-dispose elements.
    auto dependencies = std::exchange(m_dependencies, {});
    dependencies.clear();
}

void startOrDrop(ElementBase &element)
{
    try {
        element.start();
    } catch (...) {
        // Lookup puts the element in its table before building it, so a failed build has to take
        // it out again.
        element.dispose();
        throw;
    }
}

// ---------------------------------------------------------------- container

ProviderContainer &ProviderContainer::instance()
{
    static ProviderContainer container;
    return container;
}

ProviderContainer::~ProviderContainer()
{
    std::vector<std::shared_ptr<ElementBase>> all;
    for (const auto &single : m_singles)
        all.push_back(single.second);
    for (const auto &family : m_families) {
        auto members = family.second->elements();
        all.insert(all.end(), members.begin(), members.end());
    }
    // Cut every element loose first, so ending dependencies touches nothing here.
    for (const auto &element : all) {
        element->container = nullptr;
        element->detach = nullptr;
    }
    for (const auto &element : all)
        element->dispose();
}

namespace detail {
namespace {
bool g_dropWatched = false;
} // namespace

void setDropWatched(bool drop) { g_dropWatched = drop; }
} // namespace detail

void ProviderContainer::invalidateElement(const std::shared_ptr<ElementBase> &element)
{
    if (!element || element->disposed)
        return;
    // A rebuild keeps the same element, so existing watches stay attached; after a drop, the next
    // lookup creates a new one.
    if (element->watchers > 0 && !detail::g_dropWatched)
        element->rebuild();
    else
        element->dispose();
}

void ProviderContainer::released(const std::shared_ptr<ElementBase> &element)
{
    if (element->autoDispose && element->watchers == 0)
        element->dispose();
}

std::shared_ptr<ElementBase> ProviderContainer::findSingle(quint64 id) const
{
    auto it = m_singles.find(id);
    return it == m_singles.end() ? nullptr : it->second;
}

void ProviderContainer::adoptSingle(quint64 id, const std::shared_ptr<ElementBase> &element, bool autoDispose)
{
    element->container = this;
    element->autoDispose = autoDispose;
    // Captures a raw pointer, as a shared one would make the element own itself; comparing it
    // leaves a successor under the same id alone.
    element->detach = [this, id, raw = element.get()] {
        auto it = m_singles.find(id);
        if (it != m_singles.end() && it->second.get() == raw)
            m_singles.erase(it);
    };
    m_singles[id] = element;
}

detail::FamilySlotsBase *ProviderContainer::findFamily(quint64 id) const
{
    auto it = m_families.find(id);
    return it == m_families.end() ? nullptr : it->second.get();
}

void ProviderContainer::dropLater(const std::shared_ptr<ElementBase> &element)
{
    // The conditions are tested again when the timer fires, because a watch may have begun since
    // the read.
    QTimer::singleShot(0, [weak = std::weak_ptr<ElementBase>(element)] {
        auto e = weak.lock();
        if (e && e->container && e->autoDispose && e->watchers == 0)
            e->dispose();
    });
}

void ProviderContainer::NextChange::await_suspend(std::coroutine_handle<> handle)
{
    // The id is known only once addListener returns, so the listener reads it through shared
    // storage.
    auto id = std::make_shared<ListenerId>(0);
    *id = element->addListener([weak = std::weak_ptr<ElementBase>(element), id, handle] {
        // Removed before resuming, so each wait fires once and a coroutine that loops can add a
        // fresh listener.
        if (auto e = weak.lock())
            e->removeListener(*id);
        handle.resume();
    });
}

} // namespace kivorel::state
