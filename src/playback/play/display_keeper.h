#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace kivorel {

// Keeps the display awake while active, through the desktop's screen saver
// (org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus). Where no
// session bus or no such service runs, it quietly does nothing.
class DisplayKeeper : public QObject {
    Q_OBJECT

public:
    explicit DisplayKeeper(QString reason, QObject *parent = nullptr);
    ~DisplayKeeper() override;

    void setActive(bool active);
    bool active() const { return m_wanted; }
    // The screen saver holds our inhibition now.
    bool holding() const { return m_cookie.has_value(); }

signals:
    void holdingChanged(bool holding);

private:
    void sync();

    QString m_reason;
    bool m_wanted = false;
    bool m_pending = false;
    std::optional<quint32> m_cookie;
};

} // namespace kivorel
