/*
 * Recycles the pixel memory of images, so that pictures of equal byte size need no fresh
 * allocation. take() wraps a block in a QImage whose cleanup function, release(), finds the pool
 * through the block's header and gives the block back. Free blocks wait in a list under a mutex,
 * up to a byte bound, until a timer on the pool's thread frees those idle too long.
 */
#include "core/images/pixel_pool.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

namespace kivorel {

namespace {
// Each block starts with its owner and size; the pixels follow, aligned as malloc aligns.
struct Header {
    PixelPool *pool;
    qsizetype bytes;
    alignas(std::max_align_t) unsigned char pixels[1];
};
constexpr size_t kPixelsAt = offsetof(Header, pixels);
} // namespace

PixelPool::PixelPool(qsizetype maxFreeBytes, Clock::duration idle) : m_maxFreeBytes(maxFreeBytes), m_idle(idle)
{
    m_trimTimer.setSingleShot(true);
    m_trimTimer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(idle));
    // Runs again while free blocks remain; once none do, trim() has cleared the flag and the next
    // give() starts the timer.
    connect(&m_trimTimer, &QTimer::timeout, this, [this] {
        if (trim())
            m_trimTimer.start();
    });
}

PixelPool::~PixelPool()
{
    // Images still out keep their blocks; only the free ones go here.
    for (const auto &b : m_free)
        std::free(b.block);
}

PixelPool &PixelPool::instance()
{
    // Never deleted, so images released late during exit still find their pool.
    static PixelPool *pool = [] {
        auto *p = new PixelPool;
        // Its timer needs an event loop, whichever thread asked first.
        if (auto *app = QCoreApplication::instance())
            p->moveToThread(app->thread());
        return p;
    }();
    return *pool;
}

QImage PixelPool::take(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    // Lines are rounded up to 32 bits: 3 pixels of 24 bits are 72 bits, so 12 bytes a line. The
    // pixels are not cleared, so the caller must fill them.
    const qsizetype bits = qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bits + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    void *block = nullptr;
    {
        QMutexLocker lock(&m_lock);
        // Newest first: its pages are the likeliest still in cache.
        for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
            if (it->bytes == bytes) {
                block = it->block;
                m_freeBytes -= bytes;
                // A reverse iterator's base is one past its element; stepping on first gives the
                // element itself.
                m_free.erase(std::next(it).base());
                break;
            }
        }
    }
    if (!block) {
        block = std::malloc(kPixelsAt + size_t(bytes));
        if (!block)
            return {};
        auto *h = static_cast<Header *>(block);
        h->pool = this;
        h->bytes = bytes;
    }
    return QImage(static_cast<Header *>(block)->pixels, size.width(), size.height(), bytesPerLine, format,
                  &PixelPool::release, block);
}

// Qt calls this when the last copy of the image goes, on whichever thread that happens.
void PixelPool::release(void *block)
{
    auto *h = static_cast<Header *>(block);
    h->pool->give(block, h->bytes);
}

void PixelPool::give(void *block, qsizetype bytes)
{
    bool schedule = false;
    {
        QMutexLocker lock(&m_lock);
        if (m_freeBytes + bytes > m_maxFreeBytes) {
            lock.unlock();
            std::free(block);
            return;
        }
        // Stamped under the lock, so the list's order matches the times and trim() can stop at the
        // first young block.
        m_free.push_back({block, bytes, Clock::now()});
        m_freeBytes += bytes;
        schedule = !std::exchange(m_trimScheduled, true);
    }
    if (schedule)
        trimLater();
}

void PixelPool::trimLater()
{
    if (thread() == QThread::currentThread() && QCoreApplication::instance())
        m_trimTimer.start();
    else
        QMetaObject::invokeMethod(
            this, [this] { m_trimTimer.start(); }, Qt::QueuedConnection);
}

// With an idle time of 5 s, blocks returned at 0 s and 1 s go at about 5 s and 10 s, since the
// timer only looks once per period.
bool PixelPool::trim(Clock::time_point now)
{
    std::vector<void *> drop;
    bool remain;
    {
        QMutexLocker lock(&m_lock);
        // Oldest first: the list is in the order buffers came back.
        auto keep = m_free.begin();
        while (keep != m_free.end() && now - keep->since >= m_idle) {
            drop.push_back(keep->block);
            m_freeBytes -= keep->bytes;
            ++keep;
        }
        m_free.erase(m_free.begin(), keep);
        remain = !m_free.empty();
        if (!remain)
            m_trimScheduled = false;
    }
    // Freed outside the lock, so other threads' take() and give() need not wait for it.
    for (void *b : drop)
        std::free(b);
    return remain;
}

qsizetype PixelPool::freeBytes() const
{
    QMutexLocker lock(&m_lock);
    return m_freeBytes;
}

} // namespace kivorel
