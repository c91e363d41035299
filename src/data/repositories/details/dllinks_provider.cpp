/*
 * Runs the download-links request as a coroutine that suspends until the answer arrives, then
 * leaves its reading to downloadLinksFromAnswer.
 */
#include "data/repositories/details/dllinks_provider.h"

#include "data/repositories/details/dllinks_fetch.h"

namespace kivorel {

QCoro::Task<KivorelDlLinksModel> getDownloadLinks(QString postID)
{
    const auto answer = co_await apiPost(kDownloadLinksPath, downloadLinksBody(postID.toStdString()));
    co_return downloadLinksFromAnswer(answer);
}

} // namespace kivorel
