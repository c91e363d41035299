/*
 * Gives every provider a process-unique id and keeps it in a registry for as long as it lives, so
 * bulk clearing can find it by rank, and turns raised errors into text.
 */
#include "core/state/provider.h"

#include "core/state/provider_registry.h"

#include <algorithm>

namespace kivorel::state {

QString errorTextOf(const std::exception_ptr &error)
{
    // rethrow_exception must not be given a null pointer.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("An unexpected error occurred");
}

// ---------------------------------------------------------------- ProviderBase

namespace {
quint64 nextProviderId()
{
    static quint64 next = 1;
    return next++;
}
} // namespace

ProviderBase::ProviderBase(const ProviderOptions &options)
    : m_id(nextProviderId()), m_name(QString::fromUtf8(options.name)), m_lifetime(options.lifetime),
      m_clearRank(options.clearRank)
{
    // The derived provider is not constructed yet, so the registry may only store the pointer
    // here.
    ProviderRegistry::instance().add(this);
}

ProviderBase::~ProviderBase() { ProviderRegistry::instance().remove(this); }

// ---------------------------------------------------------------- registry

ProviderRegistry &ProviderRegistry::instance()
{
    // Built on first use, so providers can register during static initialisation in any order.
    static ProviderRegistry registry;
    return registry;
}

void ProviderRegistry::add(const ProviderBase *provider) { m_providers.push_back(provider); }

void ProviderRegistry::remove(const ProviderBase *provider) { std::erase(m_providers, provider); }

std::vector<const ProviderBase *> ProviderRegistry::clearable() const
{
    std::vector<const ProviderBase *> out;
    for (const ProviderBase *p : m_providers) {
        if (p->clearRank() > 0)
            out.push_back(p);
    }
    // Ranks 20, 10, 20 come out as 10, 20, 20, with the equal ones still in registration order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ProviderBase *a, const ProviderBase *b) { return a->clearRank() < b->clearRank(); });
    return out;
}

} // namespace kivorel::state
