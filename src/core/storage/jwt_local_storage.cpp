/*
 * Stores both session tokens as JSON strings through LocalStorageCore and reads the access token
 * back. getAccessToken() and existJwtToken() apply the same test, so they agree as long as the
 * stored value does not change between the calls.
 */
#include "core/storage/jwt_local_storage.h"

namespace kivorel {

QCoro::Task<bool> JwtLocalStorage::saveAccessToken(QString token)
{
    // The copy lives in the coroutine frame, so nothing after the suspension depends on this
    // object still existing.
    LocalStorageCore storage = m_storage;
    const bool saved = co_await storage.saveAndWait(QString::fromLatin1(LocalStorageCore::kAccessToken),
                                                    nlohmann::json(token.toStdString()));
    co_return saved;
}

QCoro::Task<bool> JwtLocalStorage::saveRefreshToken(QString token)
{
    LocalStorageCore storage = m_storage;
    const bool saved = co_await storage.saveAndWait(QString::fromLatin1(LocalStorageCore::kRefreshToken),
                                                    nlohmann::json(token.toStdString()));
    co_return saved;
}

QString JwtLocalStorage::getAccessToken() const
{
    std::optional<nlohmann::json> value;
    try {
        value = m_storage.read(QLatin1String(LocalStorageCore::kAccessToken));
    } catch (const StorageFormatError &) {
        // Text that is not JSON counts as no session, so callers meet the same exception as for a
        // missing token.
        throw NoSessionError();
    }
    // is_string() must come first, because get_ref() throws on any other JSON type.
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
