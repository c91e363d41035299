#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_dllinks_model.h"
#include "data/repositories/api_call.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel {

// POST "getdllinks". An answer that is missing or not an object gives the empty record,
// not an error; the HTTP core's exceptions and the reader's errors pass.
QCoro::Task<KivorelDlLinksModel> getDownloadLinks(QString postID);

// Nothing to list: no film groups and no seasons.
inline bool downloadLinksEmpty(const KivorelDlLinksModel &m)
{
    return !m.moviesLinks && (!m.seriesLinks || m.seriesLinks->empty());
}

// The download links per post id while the download box watches them.
inline const state::FutureFamily<KivorelDlLinksModel, QString> getDownloadLinksProvider{
    {.name = "getDownloadLinksProvider", .lifetime = state::Lifetime::AutoDispose}, &getDownloadLinks};

} // namespace kivorel
