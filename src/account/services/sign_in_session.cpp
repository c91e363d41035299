/*
 * Writes a new session to the device, ends one there, and switches the running app over to a
 * signed-in user. storeSignIn has to succeed before finishSignIn is called, because the latter
 * restarts the view tree without checking that anything was stored.
 */
#include "account/services/sign_in_session.h"

#include "account/services/user_id_notifier.h"
#include "core/app/velmorin_app.h"
#include "core/state/clear_everything.h"
#include "core/state/provider_container.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"

#include <QDebug>

namespace kivorel::account {

QCoro::Task<bool> storeSignIn(qint64 userId, QString token)
{
    auto idSaved = LocalStorageCore().saveAndWait(QString::fromLatin1(LocalStorageCore::kUserId),
                                                  nlohmann::json(userId));
    // A failed id write stops here, so no token is saved without its id.
    if (!co_await idSaved)
        co_return false;
    auto tokensSaved = JwtTokenHelper().saveNewJwtTokens(token, token);
    co_return co_await tokensSaved;
}

QCoro::Task<bool> endSessionOnDevice()
{
    bool ok = true;
    try {
        JwtTokenHelper().clearJwtTokens();
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromUtf8(e.what());
        ok = false;
    }
    // A separate try block: trouble with the tokens above does not keep the preferences from being
    // cleared.
    try {
        auto cleared = LocalStorageCore().clear();
        if (!co_await std::move(cleared))
            ok = false;
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromUtf8(e.what());
        ok = false;
    }
    // Nothing is fetched again before the restart: without a session it would go out bare.
    ClearEverything().dropAll();
    co_return ok;
}

void finishSignIn(qint64 userId)
{
    // Order matters: the old user's caches go first, then the id is set, and the restart comes
    // last so that the rebuilt views find the new id.
    ClearEverything().invalidateAll();
    state::ProviderContainer::instance().read(userIDProvider)->set(static_cast<int>(userId));
    VelmorinApp::restart();
}

} // namespace kivorel::account
