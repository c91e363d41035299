#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// Stores an accepted sign-in: the preference "userID", then the token as both the
// access and the refresh token, each write awaited. False when a write failed.
// Callers check the reply first: an id and a non-empty token are required.
QCoro::Task<bool> storeSignIn(qint64 userId, QString token);

// After storeSignIn: drops the user-bound caches, sets userIDProvider and restarts
// the view tree, which opens the landing shell signed in.
void finishSignIn(qint64 userId);

// Ends the session on this device, telling the service nothing: both tokens, every
// preference ("appURL" too) and the user-bound caches go. False when a step failed
// (printed); the steps after it are still taken.
QCoro::Task<bool> endSessionOnDevice();

} // namespace kivorel::account
