#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// Process-wide flags of the player's controls. They outlive every overlay, so a
// new play page starts with what the last one left.
class PlayerFlags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool showCurrentVolume READ showCurrentVolume WRITE setShowCurrentVolume NOTIFY showCurrentVolumeChanged)
    // The video fit shared by the play and trailer pages: cover (crop) or contain.
    Q_PROPERTY(bool coverFit READ coverFit WRITE setCoverFit NOTIFY coverFitChanged)

public:
    static PlayerFlags &instance();
    static PlayerFlags *create(QQmlEngine *, QJSEngine *);

    bool showControls() const { return m_showControls; }
    void setShowControls(bool on);
    bool showCurrentVolume() const { return m_showCurrentVolume; }
    void setShowCurrentVolume(bool on);
    bool coverFit() const { return m_coverFit; }
    void setCoverFit(bool on);

signals:
    void showControlsChanged();
    void showCurrentVolumeChanged();
    void coverFitChanged();

private:
    PlayerFlags() = default;
    bool m_showControls = false;
    bool m_showCurrentVolume = false;
    bool m_coverFit = false;
};

} // namespace kivorel
