/*
 * Drops the cached user summary of the stored user by invalidating the provider member with that
 * user's key; a failure on the way is printed and does not reach the caller.
 */
#include "data/repositories/dashboard/dashboard_service.h"

#include "core/storage/local_storage_core.h"
#include "data/repositories/user/user_detail_provider.h"

#include <QDebug>

namespace kivorel {

void DashboardService::refreshUserDetailProvider(state::ProviderContainer &container)
{
    try {
        const auto stored = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        // The key must match the member's own. A stored text "42" and a stored number 42 both give
        // 42; dump() on the text would keep its quotes and name another member.
        QString key = QStringLiteral("null");
        if (stored && stored->is_string())
            key = QString::fromStdString(stored->get<std::string>());
        else if (stored)
            key = QString::fromStdString(stored->dump());
        container.invalidate(kivorelUserDetailDataProvider(key));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error refreshing user detail provider:" << e.what();
    }
}

} // namespace kivorel
