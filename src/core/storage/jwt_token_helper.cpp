#include "storage/jwt_token_helper.h"

namespace kivorel {

QCoro::Task<bool> JwtTokenHelper::saveNewJwtTokens(QString accessToken, QString refreshToken)
{
    const bool access = co_await m_storage.saveAccessToken(accessToken);
    const bool refresh = co_await m_storage.saveRefreshToken(refreshToken);
    co_return access && refresh;
}

} // namespace kivorel
