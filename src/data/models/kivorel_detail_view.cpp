/*
 * Lets the app change a title record that several holders share and have the bindings follow. The
 * setters wrap their assignments in a lambda and hand it to edit, which alters the shared record
 * and then emits changed. recordOfVariant goes the other way and recovers the shared record from a
 * QVariant.
 */
#include "data/models/kivorel_detail_view.h"

namespace kivorel::title {

// A null record is replaced by a default one, so m_record can be dereferenced without a check.
KivorelDetailView::KivorelDetailView(KivorelDetailRef record, QObject *parent)
    : QObject(parent), m_record(record ? std::move(record) : std::make_shared<KivorelDetailModel>())
{
}

void KivorelDetailView::edit(const std::function<void(KivorelDetailModel &)> &change)
{
    change(*m_record);
    emit changed();
}

void KivorelDetailView::setWatchlist(const QString &value)
{
    edit([&](KivorelDetailModel &r) { r.watchlist = value.toStdString(); });
}

void KivorelDetailView::applyLike(const std::string &likeStatus, const std::optional<std::string> &percentLike,
                                  std::optional<std::int64_t> likeDisCount)
{
    edit([&](KivorelDetailModel &r) {
        r.likeStatus = likeStatus;
        // An absent or empty share keeps the old one, while likeStatus is overwritten whatever it
        // holds.
        if (percentLike && !percentLike->empty())
            r.percentLike = *percentLike;
        if (likeDisCount)
            r.likeDisCount = *likeDisCount;
    });
}

} // namespace kivorel::title

namespace kivorel {

KivorelDetailRef recordOfVariant(const QVariant &allData)
{
    if (allData.metaType() == QMetaType::fromType<KivorelDetailRef>())
        return allData.value<KivorelDetailRef>();
    if (allData.canConvert<QObject *>())
        if (auto *view = qobject_cast<KivorelDetailView *>(allData.value<QObject *>()))
            return view->shared();
    return nullptr;
}

} // namespace kivorel
