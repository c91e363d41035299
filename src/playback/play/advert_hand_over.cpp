/*
 * Fetches one advert, holds it in m_current while it shows, and empties that again on completion
 * or skip.
 */
#include "playback/play/advert_hand_over.h"

#include "core/log/app_logger.h"
#include "data/repositories/ads_service.h"

#include <QPointer>

namespace kivorel {

QCoro::Task<void> AdvertHandOver::check(QString postID, QString contentType)
{
    if (m_checked)
        co_return;
    // Marked before the wait, so a second call during the fetch does not ask again.
    m_checked = true;
    QPointer<AdvertHandOver> self(this);
    auto fetch = AdsService::fetchAds(postID, contentType);
    std::optional<AdModel> ad = co_await std::move(fetch);
    // This object may have been destroyed or released during the wait, so self is tested before a
    // member is read.
    if (!self || self->m_released)
        co_return;
    if (ad && ad->isActive()) {
        AppLogger::instance().log(QStringLiteral("Ad found: ") + QString::fromStdString(ad->name)
                                  + QStringLiteral(" - showing ad while video loads in background"));
        self->m_current = std::move(ad);
        emit self->changed();
    }
}

void AdvertHandOver::onAdComplete() { handOver(QStringLiteral("Ad completed, resuming main video")); }

void AdvertHandOver::onAdSkip() { handOver(QStringLiteral("Ad skipped, resuming main video")); }

void AdvertHandOver::handOver(const QString &why)
{
    if (!m_current)
        return;
    // Emptied first, so listeners of changed() already see showing() false.
    m_current.reset();
    emit changed();
    AppLogger::instance().log(why);
    emit handedOver();
}

} // namespace kivorel
