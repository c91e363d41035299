/*
 * Helpers for the end of the process: one settles network replies, one pins the loaded GL driver,
 * one starts a leak check. They share no state, and the last does something only in an
 * AddressSanitizer build.
 */
#include "core/app/process_end.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kivorel {

void endPendingWork(QCoreApplication &app)
{
    // A resumed coroutine may start more work; a few rounds end what it started.
    for (int round = 0; round < 10; ++round) {
        const auto replies = app.findChildren<QNetworkReply *>();
        bool pending = false;
        for (QNetworkReply *reply : replies) {
            if (!reply->isFinished()) {
                pending = true;
                reply->abort();
            }
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Stops early once no reply was unfinished and delivering the events left the number of
        // replies unchanged.
        if (!pending && app.findChildren<QNetworkReply *>().size() == replies.size())
            break;
    }
}

void keepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            const char *name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            // The length test keeps name + n - 7 inside the string. RTLD_NOLOAD loads nothing new;
            // RTLD_NODELETE marks the library already present as staying mapped.
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

void checkLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace kivorel
