#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <vector>

namespace kivorel {

// Keeps the pixel memory of decoded images that were let go, so the next images
// decode into pages the process already has: touching fresh pages costs more than
// decoding a poster. Buffers nobody took again for a while are given back.
class PixelPool : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit PixelPool(qsizetype maxFreeBytes = 160ll << 20, Clock::duration idle = std::chrono::seconds(10));
    ~PixelPool();
    PixelPool(const PixelPool &) = delete;
    PixelPool &operator=(const PixelPool &) = delete;

    // The process-wide pool; never destroyed, as images may outlive everything else.
    static PixelPool &instance();

    // A blank image of that size and format, on recycled memory when some fits.
    // Its memory comes back here when the last copy of it goes.
    QImage take(QSize size, QImage::Format format);

    // Frees buffers unused for longer than the idle time; true when some remain.
    bool trim(Clock::time_point now = Clock::now());

    qsizetype freeBytes() const;

private:
    struct Buffer {
        void *block;
        qsizetype bytes;
        Clock::time_point since;
    };
    static void release(void *block);
    void give(void *block, qsizetype bytes);
    void trimLater();

    const qsizetype m_maxFreeBytes;
    const Clock::duration m_idle;
    mutable QMutex m_lock;
    std::vector<Buffer> m_free;
    qsizetype m_freeBytes = 0;
    bool m_trimScheduled = false;
    QTimer m_trimTimer{this};
};

} // namespace kivorel
