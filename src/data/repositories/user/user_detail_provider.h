#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_user_detail_model.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel {

inline constexpr const char *kUserDetailPath = "user";

// The summary from the decoded answer of GET "user". No answer or a body that is
// not an object throws json::FetchError "Expected a map". Unless the subscription
// is "active" its expiry fields are dropped before reading.
KivorelUserDetailModel kivorelUserDetailFromAnswer(json::MaybeAnswer answer);

// GET "user" through the HTTP core; the core's exceptions pass.
QCoro::Task<KivorelUserDetailModel> kivorelUserDetailData();

// What QML sees of the summary: {"shownName", "displayName", "loginName", "avatar"}.
QVariantMap userDetailForQml(const KivorelUserDetailModel &model);

// Cached per user id (text) for the run; the id only keys the cache, the core
// sends the session's own. Cleared by ClearEverything at sign-in and sign-out.
inline const state::FutureFamily<KivorelUserDetailModel, QString>
    kivorelUserDetailDataProvider{{.name = "kivorelUserDetailDataProvider", .clearRank = state::ClearRank::UserDetails},
                                  [](const QString &) { return kivorelUserDetailData(); }};

// The user details for views: `UserDetails.refresh(userId)` fetches the summary again.
class UserDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static void refresh(const QString &userId);
};

} // namespace kivorel
