#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel {

// What the title provider holds for one post id: the shared record and its one view.
// Every holder (title page, play, seasons and episodes pages) takes these two, so an
// in-place change made through the view reaches every binding.
struct KivorelDetailHandle {
    KivorelDetailRef record;
    std::shared_ptr<title::KivorelDetailView> view;
};

// Makes the one view of a record; the view is deleted (later) with its last holder.
KivorelDetailHandle makeDetailHandle(KivorelDetailRef record);

// GET "single?post_id=<id>" (the id percent-encoded). Throws "No response",
// "Invalid response: <status>", the reader's error or the HTTP core's exceptions.
QCoro::Task<KivorelDetailHandle> kivorelDetailData(QString postID);

// The title record per post id while a page watches it: one request shared by all
// watchers, dropped with the last one; ClearEverything throws every member away.
//     auto w = ProviderContainer::instance().watch(kivorelDetailDataProvider(postId), redraw);
inline const state::FutureFamily<KivorelDetailHandle, QString>
    kivorelDetailDataProvider{{.name = "kivorelDetailDataProvider",
                               .lifetime = state::Lifetime::AutoDispose,
                               .clearRank = state::ClearRank::TitleRecords},
                              &kivorelDetailData};

} // namespace kivorel
