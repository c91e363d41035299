#pragma once

#include <vector>

namespace kivorel::state {

class ProviderBase;

// Every declared provider and family, for ClearEverything to walk by clear
// rank. Providers add themselves when constructed.
class ProviderRegistry {
public:
    static ProviderRegistry &instance();

    void add(const ProviderBase *provider);
    void remove(const ProviderBase *provider);

    // Providers with a clear rank above 0, by rank, then in declaration order.
    std::vector<const ProviderBase *> clearable() const;

private:
    std::vector<const ProviderBase *> m_providers;
};

} // namespace kivorel::state
