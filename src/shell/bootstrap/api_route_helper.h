#pragma once

#include "core/util/scheduler.h"
#include "shell/bootstrap/installation_settings.h"
#include "shell/bootstrap/kivorel_config_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace kivorel {

// The first hop of the service-address discovery: the configuration request.
// It goes through a plain network client: no session keys, no busy overlay.
class ApiRouteHelper {
public:
    static constexpr std::chrono::seconds kTimeout{60};
    // The record is a few hundred bytes; a longer answer (error bodies too) is refused.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    // The scheduler drives the time-out and must outlive every call.
    explicit ApiRouteHelper(InstallationSettings settings, Scheduler &scheduler = Scheduler::system());

    // "https://" + configuration host + "/api.php/".
    QString getBaseUrl() const;

    // POSTs to getBaseUrl() with no body. Throws BootstrapError on a time-out,
    // a transport or certificate failure, an answer over kMaxAnswerBytes, a status other than 200 ("Failed to get
    // data " + body) or a body that is not JSON; ConfigTypeError on a wrong kind.
    QCoro::Task<KivorelConfigModel> getConfig() const;

private:
    InstallationSettings m_settings;
    Scheduler *m_scheduler;
};

} // namespace kivorel
