#include "storage/jwt_local_storage.h"

namespace kivorel {

QCoro::Task<bool> JwtLocalStorage::saveAccessToken(const QString &token)
{
    co_return co_await m_storage.saveAndWait(QLatin1String(LocalStorageCore::kAccessToken), token.toStdString());
}

QCoro::Task<bool> JwtLocalStorage::saveRefreshToken(const QString &token)
{
    co_return co_await m_storage.saveAndWait(QLatin1String(LocalStorageCore::kRefreshToken), token.toStdString());
}

QString JwtLocalStorage::getAccessToken() const
{
    std::optional<nlohmann::json> value;
    try {
        value = m_storage.read(QLatin1String(LocalStorageCore::kAccessToken));
    } catch (const StorageFormatError &) {
        throw NoSessionError();
    }
    if (!value || !value->is_string() || value->get_ref<const std::string &>().empty())
        throw NoSessionError();
    return QString::fromStdString(value->get<std::string>());
}

bool JwtLocalStorage::existJwtToken() const
{
    // An empty or non-text token is no session: requests would go out with "token=".
    try {
        const auto value = m_storage.read(QLatin1String(LocalStorageCore::kAccessToken));
        return value && value->is_string() && !value->get_ref<const std::string &>().empty();
    } catch (const StorageFormatError &) {
        return false;
    }
}

void JwtLocalStorage::clearJwtTokens()
{
    m_storage.remove(QLatin1String(LocalStorageCore::kAccessToken));
    m_storage.remove(QLatin1String(LocalStorageCore::kRefreshToken));
}

} // namespace kivorel
