#include "data/repositories/details/detail_provider.h"

#include "data/repositories/api_call.h"
#include "data/repositories/details/detail_fetch.h"

#include <QObject>

namespace kivorel {

namespace {
// The views' parent: a parented QObject is never adopted (and deleted) by a QML watch.
// It lives for the whole process on purpose.
QObject *viewAnchor()
{
    static QObject *anchor = new QObject;
    return anchor;
}
} // namespace

KivorelDetailHandle makeDetailHandle(KivorelDetailRef record)
{
    auto *view = new title::KivorelDetailView(record, viewAnchor());
    return {std::move(record),
            std::shared_ptr<title::KivorelDetailView>(view, [](title::KivorelDetailView *v) { v->deleteLater(); })};
}

QCoro::Task<KivorelDetailHandle> kivorelDetailData(QString postID)
{
    auto answer = co_await apiGet(kivorelDetailPath(postID.toStdString()));
    co_return makeDetailHandle(kivorelDetailFromAnswer(std::move(answer)));
}

} // namespace kivorel
