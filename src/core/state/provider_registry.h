#pragma once

#include <QString>

#include <vector>

namespace kivorel::state {

class ProviderBase;

// Every declared provider and family, by name (for QML) and by clear rank
// (for ClearEverything). Providers add themselves when constructed.
class ProviderRegistry {
public:
    static ProviderRegistry &instance();

    void add(const ProviderBase *provider);
    void remove(const ProviderBase *provider);

    // Null with *error set when no provider, or more than one, has the name.
    const ProviderBase *find(const QString &name, QString *error = nullptr) const;
    // Providers with a clear rank above 0, by rank, then in declaration order.
    std::vector<const ProviderBase *> clearable() const;

private:
    std::vector<const ProviderBase *> m_providers;
};

} // namespace kivorel::state
