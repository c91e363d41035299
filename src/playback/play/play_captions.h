#pragma once

#include "playback/engine/media_player.h"
#include "playback/play/caption_tracker.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace kivorel {

// The play page's captions: the file of the current opening, fetched and then followed
// along the player's position, and their look from the player preferences.
class PlayCaptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play page's state owns its captions")
    // The text shown now ("WEBVTT" removed).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY styleChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY styleChanged)
    Q_PROPERTY(QColor color READ color NOTIFY styleChanged)
    Q_PROPERTY(QColor background READ background NOTIFY styleChanged)
public:
    // The caption preferences: size, colour, background and "subtitle" ("persian" shows
    // them). Until they are loaded, the service's defaults hold.
    struct Look {
        std::optional<QString> size = QStringLiteral("28.96");
        std::optional<QString> color = QStringLiteral("#fff");
        std::optional<QString> background = QStringLiteral("none");
        std::optional<QString> subtitle = QStringLiteral("persian");
    };

    using QObject::QObject;

    QString text() const { return captionDisplayText(m_tracker.text()); }
    bool shown() const { return m_look.subtitle && *m_look.subtitle == QLatin1String("persian"); }
    double fontSize() const;
    QColor color() const;
    QColor background() const;
    const Look &look() const { return m_look; }
    void setLook(Look look);
    const CaptionTracker &tracker() const { return m_tracker; }

    // Network for caption files; tests give theirs, otherwise one per file.
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }
    void setPlayer(MediaPlayer *player);
    // A new opening: the text goes, and a file still on its way for the last one is dropped.
    void clear();
    // Fetches the opening's file, then follows the player.
    void load(const QString &address);
    // The page closed: nothing follows or loads any more.
    void release();

signals:
    void textChanged();
    void styleChanged();

private:
    QCoro::Task<void> loadTask(QString address, quint64 opening);
    void follow();
    void onPosition(qint64 positionMs);

    Look m_look;
    CaptionTracker m_tracker;
    QPointer<MediaPlayer> m_player;
    QNetworkAccessManager *m_network = nullptr;
    quint64 m_opening = 0;
    bool m_released = false;
    QMetaObject::Connection m_following;
};

} // namespace kivorel
