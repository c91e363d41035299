#pragma once

#include "core/storage/local_storage_core.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace kivorel {

// Reading the access token when no session exists; callers test existJwtToken first.
class NoSessionError : public std::runtime_error {
public:
    NoSessionError() : std::runtime_error("No session token is stored") { }
};

// The session tokens under "accessTokenKey" and "refreshTokenKey".
class JwtLocalStorage {
public:
    explicit JwtLocalStorage(LocalStorageCore storage = {}) : m_storage(storage) { }

    QCoro::Task<bool> saveAccessToken(QString token);
    QCoro::Task<bool> saveRefreshToken(QString token);
    // Throws NoSessionError when no token text is stored.
    QString getAccessToken() const;
    // A session is a stored, non-empty token text.
    bool existJwtToken() const;
    void clearJwtTokens();

private:
    LocalStorageCore m_storage;
};

} // namespace kivorel
