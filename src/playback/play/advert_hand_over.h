#pragma once

#include "data/models/ad_model.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kivorel {

// The pre-roll advert of the play page's first opening: asked for once, laid over the
// page while it shows, and handed over to the main video when it completes or is
// skipped. The main video waits paused below it.
class AdvertHandOver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play page's state owns its advert")
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QUrl video READ video NOTIFY changed)
    Q_PROPERTY(bool skippable READ skippable NOTIFY changed)
public:
    using QObject::QObject;

    bool showing() const { return m_current.has_value(); }
    QString name() const { return m_current ? QString::fromStdString(m_current->name) : QString(); }
    QUrl video() const { return m_current ? QUrl(QString::fromStdString(m_current->video)) : QUrl(); }
    bool skippable() const { return m_current && m_current->isSkippable(); }
    // The service was asked (once per page).
    bool checked() const { return m_checked; }

    // Asks the service for the title's advert ("movie" or "series") the first time; an
    // active one shows. Nothing shows once the page was released meanwhile.
    QCoro::Task<void> check(QString postID, QString contentType);
    // The overlay's callbacks: the advert goes and the main video plays.
    Q_INVOKABLE void onAdComplete();
    Q_INVOKABLE void onAdSkip();
    void release() { m_released = true; }

signals:
    void changed();
    // The advert is gone: the main video plays now.
    void handedOver();

private:
    void handOver(const QString &why);

    bool m_checked = false;
    bool m_released = false;
    std::optional<AdModel> m_current;
};

} // namespace kivorel
