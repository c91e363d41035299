/*
 * Keeps one watch on a provider picked by name and mirrors its snapshot into the object's
 * properties. The setters, setContainer() and componentComplete() lead to rewatch(), which swaps
 * the watch and then publishes through refresh(); the watch's own callback calls refresh() as
 * well. Each new snapshot passes through adoptData() before stateChanged() goes out.
 */
#include "state/provider_watch.h"

#include "state/provider_registry.h"

namespace kivorel {

ProviderWatch::ProviderWatch(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance())
{
}

ProviderWatch::~ProviderWatch()
{
    // End the watch before the members go, so no listener reaches a half-destroyed object.
    m_watch.reset();
}

void ProviderWatch::setContainer(state::ProviderContainer *container)
{
    m_container = container ? container : &state::ProviderContainer::instance();
    rewatch();
}

void ProviderWatch::setProvider(const QString &name)
{
    if (name == m_provider)
        return;
    m_provider = name;
    emit providerChanged();
    rewatch();
}

void ProviderWatch::setArgument(const QVariant &argument)
{
    // Equal numbers of different types compare equal in QVariant (int 1 and double 1.0), so the
    // type is checked too.
    if (argument == m_argument && argument.metaType() == m_argument.metaType())
        return;
    m_argument = argument;
    emit argumentChanged();
    rewatch();
}

void ProviderWatch::invalidate()
{
    if (m_watch)
        m_watch->invalidate();
}

void ProviderWatch::classBegin()
{
    // The flag starts true, so an object made in C++ watches at once; under QML, rewatch() waits
    // until the initial properties are set.
    m_complete = false;
}

void ProviderWatch::componentComplete()
{
    m_complete = true;
    rewatch();
}

void ProviderWatch::rewatch()
{
    if (!m_complete)
        return;
    std::unique_ptr<state::QmlWatch> next;
    QString problem;
    if (!m_provider.isEmpty()) {
        if (const state::ProviderBase *p = state::ProviderRegistry::instance().find(m_provider, &problem)) {
            QPointer<ProviderWatch> self(this);
            next = p->watchForQml(*m_container, m_argument, [self] {
                if (self)
                    self->refresh();
            }, &problem);
        }
    }
    // The new watch is taken before the old one ends, so an unchanged member is
    // not dropped and fetched again.
    m_watch = std::move(next);
    // An empty provider name leaves no problem text, so it falls through to refresh(), which
    // publishes a default snapshot instead of an error.
    if (!m_watch && !problem.isEmpty()) {
        qWarning("ProviderWatch: %s", qPrintable(problem));
        m_snapshot = {};
        m_snapshot.error = true;
        m_snapshot.errorText = problem;
        adoptData();
        emit stateChanged();
        return;
    }
    refresh();
}

void ProviderWatch::refresh()
{
    m_snapshot = m_watch ? m_watch->snapshot() : state::QmlSnapshot{};
    adoptData();
    emit stateChanged();
}

void ProviderWatch::adoptData()
{
    QObject *object = m_snapshot.data.value<QObject *>();
    // Only objects adopted below are deleted; one that came with a parent stays with that parent.
    if (m_ownedData && m_ownedData != object) {
        m_ownedData->deleteLater();
        m_ownedData = nullptr;
    }
    if (object && !object->parent()) {
        object->setParent(this);
        m_ownedData = object;
    }
}

} // namespace kivorel
