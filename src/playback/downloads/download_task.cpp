#include "playback/downloads/download_task.h"

#include "playback/downloads/file_names.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <cmath>

namespace kivorel {

namespace {

std::function<qint64()> &clockFn()
{
    static std::function<qint64()> fn;
    return fn;
}

std::chrono::milliseconds &stallTimeoutValue()
{
    static std::chrono::milliseconds value{60000};
    return value;
}

// What a resume sends as If-Range: a strong ETag, else Last-Modified (a weak ETag
// cannot name a byte range).
QString validatorOf(const QNetworkReply &reply)
{
    const QByteArray etag = reply.rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return QString::fromLatin1(etag);
    return QString::fromLatin1(reply.rawHeader("Last-Modified").trimmed());
}

qint64 nowMs()
{
    if (clockFn())
        return clockFn()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// "bytes A-B/T" or "bytes */T": A (or -1) and T (or -1 when "*").
struct ContentRange {
    qint64 first = -1;
    qint64 total = -1;
    bool valid = false;
};

ContentRange parseContentRange(const QByteArray &header)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*bytes\s+(?:(\d+)-(\d+)|\*)/(\d+|\*)\s*$)"));
    const auto m = re.match(QString::fromLatin1(header));
    ContentRange out;
    if (!m.hasMatch())
        return out;
    out.valid = true;
    if (m.capturedLength(1) > 0)
        out.first = m.captured(1).toLongLong();
    if (m.captured(3) != QLatin1String("*"))
        out.total = m.captured(3).toLongLong();
    return out;
}

} // namespace

DownloadTask::DownloadTask(QString fileName, QString savePath, bool isMovie, std::function<void()> onComplete,
                           std::function<void(QString)> onError, std::function<void(double)> onProgress,
                           QString imageUrl, QString url, Headers headers)
    : m_fileName(std::move(fileName)), m_savePath(std::move(savePath)), m_isMovie(isMovie),
      m_onComplete(std::move(onComplete)), m_onError(std::move(onError)), m_onProgress(std::move(onProgress)),
      m_imageUrl(std::move(imageUrl)), m_url(std::move(url)), m_headers(std::move(headers))
{
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, &DownloadTask::onStalled);
}

DownloadTask::DownloadTask(DownloadTaskModel model, Status status)
    : m_fileName(model.fileName), m_savePath(model.savePath), m_isMovie(model.isMovie), m_imageUrl(model.imageUrl),
      m_url(model.url), m_validator(model.validator), m_downloaded(model.downloadedBytes)
{
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, &DownloadTask::onStalled);
    if (model.totalBytes > 0)
        m_total = model.totalBytes;
    m_paused = status == Status::Paused;
    m_finished = status == Status::Finished;
    m_failed = status == Status::Failed;
    if (m_total && *m_total > 0)
        m_progress = double(m_downloaded) / double(*m_total);
}

DownloadTask::~DownloadTask()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

std::shared_ptr<DownloadTask> DownloadTask::fromModel(const DownloadTaskModel &model, Headers headers)
{
    const bool complete = model.totalBytes > 0 && model.downloadedBytes == model.totalBytes;
    auto task = std::make_shared<DownloadTask>(model, complete ? Status::Finished : Status::Paused);
    task->m_headers = std::move(headers);
    // The store only holds tasks this program made; their files are theirs.
    task->m_ownsFile = true;
    // A stored 0 is an unknown size, which never counts as complete.
    if (complete) {
        task->m_paused = true;
        task->m_progress = 1.0;
    } else if (model.isPaused) {
        task->m_paused = true;
    } else {
        task->resume();
    }
    return task;
}

DownloadTaskModel DownloadTask::toModel() const
{
    DownloadTaskModel m;
    m.url = m_url;
    m.savePath = m_savePath;
    m.fileName = m_fileName;
    m.isMovie = m_isMovie;
    m.imageUrl = m_imageUrl;
    m.downloadedBytes = m_downloaded;
    m.totalBytes = m_total.value_or(0);
    m.isPaused = m_paused;
    m.validator = m_validator;
    return m;
}

DownloadTask::Status DownloadTask::status() const
{
    if (m_finished)
        return Status::Finished;
    if (m_paused)
        return Status::Paused;
    if (m_failed)
        return Status::Failed;
    return Status::Running;
}

void DownloadTask::setClock(std::function<qint64()> clock) { clockFn() = std::move(clock); }

void DownloadTask::setStallTimeout(std::chrono::milliseconds timeout) { stallTimeoutValue() = timeout; }

std::chrono::milliseconds DownloadTask::stallTimeout() { return stallTimeoutValue(); }

qint64 DownloadTask::runningMs() const
{
    return m_accumulatedMs + (m_runningSince >= 0 ? nowMs() - m_runningSince : 0);
}

void DownloadTask::startClock()
{
    if (m_runningSince < 0)
        m_runningSince = nowMs();
}

void DownloadTask::stopClock()
{
    if (m_runningSince >= 0) {
        m_accumulatedMs += nowMs() - m_runningSince;
        m_runningSince = -1;
    }
}

QString DownloadTask::formatTime(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours < 1)
        return two(minutes) + QLatin1Char(':') + two(rest);
    return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(rest);
}

QString DownloadTask::formatSpeed(qint64 bytes, qint64 elapsedMs)
{
    const double perSecond = double(bytes) / (double(std::max<qint64>(elapsedMs, 1)) / 1000.0);
    return QString::number(perSecond / 1048576.0, 'f', 2) + QStringLiteral(" MB/s");
}

void DownloadTask::startDownload()
{
    // One writer per file: a transfer under way goes on alone.
    if (m_reply || m_cancelled)
        return;
    m_failed = false;
    m_error.clear();
    m_finished = false;
    const QFileInfo info(m_savePath);
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        fail(QStringLiteral("Not a regular file: ") + m_savePath);
        return;
    }
    m_downloaded = info.exists() ? info.size() : 0;
    m_transferStart = m_downloaded;
    m_reportedAt = -1;
    startClock();

    m_client = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{QUrl(m_url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The file's bytes as they are: no compressed body to undo, so ranges stay byte offsets.
    request.setRawHeader("Accept-Encoding", "identity");
    m_ranged = m_downloaded > 0 || m_checkingEnd;
    if (m_ranged) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_downloaded) + '-');
        // A server whose file changed since the first answer sends the whole new file.
        if (!m_validator.isEmpty())
            request.setRawHeader("If-Range", m_validator.toLatin1());
    }
    for (const auto &h : m_headers)
        request.setRawHeader(h.first, h.second);
    m_accepted = false;
    m_reply = m_client->get(request);
    // Without a bound the network thread reads ahead of the writes into ever new
    // memory: several transfers at once held hundreds of megabytes, all page faults
    // and cold copies. Some reads' worth keeps the buffers small and reused, yet lets
    // a lone transfer's network thread run ahead of its writes.
    m_reply->setReadBufferSize(kReplyBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadTask::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadTask::onFinished);
    m_stall.start(stallTimeout());
    emit changed();
}

bool DownloadTask::accept()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const std::optional<qint64> announced = length.isValid() ? std::optional<qint64>(length.toLongLong())
                                                             : std::nullopt;
    // Unbuffered: each chunk goes to the disk as it is written, so a full disk shows at
    // that write with its reason rather than in a buffer flushed later.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (status == 206) {
        const auto range = parseContentRange(m_reply->rawHeader("Content-Range"));
        // Only a reply that continues the file at its length is appended.
        if (!range.valid || range.first != m_downloaded) {
            fail(QStringLiteral("HTTP 206 with a range that does not continue the file"));
            return false;
        }
        // Another size or another validator: the rest of another file, never appended.
        const QString answered = validatorOf(*m_reply);
        const bool otherSize = m_total && range.total > 0 && range.total != *m_total;
        const bool otherFile = !m_validator.isEmpty() && !answered.isEmpty() && answered != m_validator;
        if (otherSize || otherFile) {
            restartFromZero();
            return false;
        }
        if (m_validator.isEmpty())
            m_validator = answered;
        if (range.total > 0)
            m_total = range.total;
        else
            m_total = announced ? std::optional<qint64>(*announced + m_downloaded) : std::nullopt;
    } else if (status == 200) {
        if (m_checkingEnd && (!announced || *announced == m_downloaded)) {
            // The server ignores ranges: its length, or none to compare, is all it says.
            m_total = m_downloaded;
            endTransfer();
            complete();
            return false;
        }
        // The whole file: a ranged request answered so starts again from the first byte.
        const bool restarting = m_downloaded > 0;
        m_downloaded = 0;
        m_total = announced;
        m_validator = validatorOf(*m_reply);
        if (restarting) {
            qInfo().noquote() << "Download restarted from the first byte: " + m_fileName;
            emit restarted();
        }
        mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    } else {
        return false; // the end of the transfer reports it
    }
    const bool existed = QFileInfo::exists(m_savePath);
    m_file.setFileName(m_savePath);
    if (!m_file.open(mode)) {
        fail(QStringLiteral("Cannot write ") + m_savePath + QStringLiteral(": ") + m_file.errorString());
        return false;
    }
    if (!existed)
        m_ownsFile = true;
    m_accepted = true;
    return true;
}

void DownloadTask::onReadyRead()
{
    if (!m_reply)
        return;
    m_stall.start(stallTimeout());
    QNetworkReply *const reply = m_reply;
    if (!m_accepted && !accept()) {
        // A refused body is never written, but read away: with a bounded reply buffer
        // a long error page would otherwise hold the reply short of its end.
        if (m_reply == reply)
            m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    writeAvailable();
}

void DownloadTask::writeAvailable()
{
    // One buffer for the task's life: a fresh megabyte per read costs the kernel a
    // mapping and its page faults every time.
    if (m_chunk.isEmpty())
        m_chunk.resize(kChunkSize);
    bool wrote = false;
    while (m_reply && m_reply->bytesAvailable() > 0) {
        if (m_paused || m_cancelled)
            return;
        const qint64 n = m_reply->read(m_chunk.data(), m_chunk.size());
        if (n <= 0)
            break;
        // A short write (the disk filled) says nothing; the next attempt gets the reason.
        for (qint64 done = 0; done < n;) {
            const qint64 w = m_file.write(m_chunk.constData() + done, n - done);
            if (w <= 0) {
                fail(QStringLiteral("Cannot write ") + m_savePath + QStringLiteral(": ") + m_file.errorString());
                return;
            }
            done += w;
        }
        m_downloaded += n;
        m_sessionBytes += n;
        wrote = true;
    }
    if (!wrote)
        return;
    // Figures, the stored record and the views follow a few times a second, not per
    // network chunk; the last bytes of a known size are always reported.
    const qint64 now = nowMs();
    const bool atEnd = m_total && m_downloaded >= *m_total;
    if (!atEnd && m_reportedAt >= 0 && now - m_reportedAt < kReportEveryMs)
        return;
    m_reportedAt = now;
    report();
}

void DownloadTask::report()
{
    updateFigures();
    if (m_onProgress)
        m_onProgress(m_progress);
    emit changed();
}

void DownloadTask::updateFigures()
{
    m_progress = (m_total && *m_total > 0) ? double(m_downloaded) / double(*m_total) : 0.0;
    const qint64 elapsed = std::max<qint64>(runningMs(), 1);
    m_speed = formatSpeed(m_sessionBytes, elapsed);
    if (!m_total) {
        m_remaining = QStringLiteral("--:--");
        return;
    }
    const double perSecond = double(m_sessionBytes) / (double(elapsed) / 1000.0);
    const double left = double(std::max<qint64>(*m_total - m_downloaded, 0));
    m_remaining = formatTime(perSecond > 0 ? qint64(std::llround(left / perSecond)) : 0);
}

void DownloadTask::onFinished()
{
    if (!m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_accepted)
        writeAvailable();
    if (!m_reply)
        return; // failed while writing
    const auto error = m_reply->error();
    const QString errorText = m_reply->errorString();
    const QByteArray contentRange = m_reply->rawHeader("Content-Range");
    const bool accepted = m_accepted;
    const bool checkingEnd = m_checkingEnd;
    const qint64 startedAt = m_transferStart;
    // Writes are buffered: a full disk can show only when the last bytes go out.
    QString writeError;
    if (m_file.isOpen() && !m_file.flush())
        writeError = m_file.errorString();
    endTransfer();
    if (accepted && writeError.isEmpty() && m_file.error() != QFileDevice::NoError)
        writeError = m_file.errorString();
    if (!writeError.isEmpty()) {
        fail(QStringLiteral("Cannot write ") + m_savePath + QStringLiteral(": ") + writeError);
        return;
    }

    if (status == 416 && !accepted) {
        // Past the end: complete only when the file is exactly the remote size.
        const auto range = parseContentRange(contentRange);
        if (range.valid && range.total >= 0 && range.total == m_downloaded) {
            m_total = range.total;
            complete();
        } else {
            fail(QStringLiteral("HTTP 416"));
        }
        return;
    }
    if (!accepted) {
        fail(status > 0 ? QStringLiteral("HTTP %1").arg(status) : errorText);
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(errorText);
        return;
    }
    if (!m_total) {
        // No announced size. Qt reports a body cut at the connection's close as a clean
        // end: the server is asked from the file's end, and a 416 for exactly this size
        // (or a range answer that adds nothing) finishes it.
        if (checkingEnd && m_downloaded == startedAt) {
            m_total = m_downloaded;
            complete();
        } else {
            m_checkingEnd = true;
            startDownload();
        }
    } else if (m_downloaded == *m_total) {
        // Finished only when the disk holds every byte.
        const qint64 onDisk = QFileInfo(m_savePath).size();
        if (onDisk != *m_total)
            fail(QStringLiteral("Cannot write ") + m_savePath
                 + QStringLiteral(": the file holds %1 of %2 bytes").arg(onDisk).arg(*m_total));
        else
            complete();
    } else {
        fail(QStringLiteral("The connection closed before the end of the file"));
    }
}

void DownloadTask::endTransfer()
{
    m_stall.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_client) {
        // Late signals of this client never reach the task.
        m_client->disconnect(this);
        m_client.release()->deleteLater();
    }
    if (m_file.isOpen())
        m_file.close();
    m_accepted = false;
    m_checkingEnd = false;
}

void DownloadTask::fail(const QString &error)
{
    endTransfer();
    stopClock();
    m_failed = true;
    m_error = error;
    updateFigures();
    if (m_onProgress)
        m_onProgress(m_progress);
    emit changed();
    if (m_onError)
        m_onError(error);
}

void DownloadTask::restartFromZero()
{
    endTransfer();
    // The old file's bytes go first, so a failed restart can never be continued onto them.
    if (QFileInfo::exists(m_savePath) && !QFile::resize(m_savePath, 0)) {
        fail(QStringLiteral("Cannot write ") + m_savePath);
        return;
    }
    m_downloaded = 0;
    m_total.reset();
    m_validator.clear();
    qInfo().noquote() << "Download restarted from the first byte: " + m_fileName;
    emit restarted();
    startDownload();
}

void DownloadTask::onStalled()
{
    if (!m_reply)
        return;
    fail(QStringLiteral("No data for %1 seconds").arg(stallTimeout().count() / 1000.0));
}

void DownloadTask::complete()
{
    stopClock();
    updateFigures();
    m_finished = true;
    m_failed = false;
    m_progress = 1.0;
    m_remaining = formatTime(0);
    if (m_onProgress)
        m_onProgress(m_progress); // the stored record ends at the whole size
    emit changed();
    if (m_onComplete)
        m_onComplete();
}

void DownloadTask::pause()
{
    m_paused = true;
    stopClock();
    // The bytes written stay; nothing more is written by this transfer.
    endTransfer();
    updateFigures();
    emit changed();
}

void DownloadTask::resume()
{
    if (m_cancelled)
        return;
    m_paused = false;
    startClock();
    startDownload();
}

void DownloadTask::cancel()
{
    m_cancelled = true;
    endTransfer();
    stopClock();
    const QFileInfo info(m_savePath);
    // Only this task's own regular file goes.
    if (m_ownsFile && info.exists() && info.isFile() && !info.isSymLink()) {
        QFile file(m_savePath);
        if (!file.remove() && m_onError)
            m_onError(QStringLiteral("Error deleting file: ") + file.errorString());
    }
    emit changed();
}

void DownloadTask::updateFilePath(const QString &folder)
{
    m_fileName = downloads::safeFileName(m_fileName);
    m_savePath = downloads::freePath(folder, m_fileName, {});
    m_ownsFile = false;
    m_downloaded = 0;
}

} // namespace kivorel
