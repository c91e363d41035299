#include "core/storage/jwt_token_helper.h"

namespace kivorel {

QCoro::Task<bool> JwtTokenHelper::saveNewJwtTokens(QString accessToken, QString refreshToken)
{
    JwtLocalStorage storage = m_storage; // the helper may be a temporary of the caller
    const bool access = co_await storage.saveAccessToken(accessToken);
    const bool refresh = co_await storage.saveRefreshToken(refreshToken);
    co_return access &&refresh;
}

} // namespace kivorel
