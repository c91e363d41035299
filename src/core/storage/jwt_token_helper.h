#pragma once

#include "core/storage/jwt_local_storage.h"

namespace kivorel {

// The system-wide signed-in test and the session's token operations.
// Cheap: `JwtTokenHelper().existJwtToken()` reads the in-memory session.
class JwtTokenHelper {
public:
    explicit JwtTokenHelper(JwtLocalStorage storage = JwtLocalStorage()) : m_storage(storage) { }

    // Saves the access token, then the refresh token, each awaited.
    QCoro::Task<bool> saveNewJwtTokens(QString accessToken, QString refreshToken);
    QString getAccessToken() const { return m_storage.getAccessToken(); }
    bool existJwtToken() const { return m_storage.existJwtToken(); }
    void clearJwtTokens() { m_storage.clearJwtTokens(); }

private:
    JwtLocalStorage m_storage;
};

} // namespace kivorel
