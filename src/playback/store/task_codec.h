#pragma once

// Byte layout of the download-task store: frames, values, keys and the replay
// of a whole data file. Pure functions over bytes, so the replay can be fuzzed
// on its own.

#include "playback/store/download_task_model.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kivorel::store {

// Every failure of the store (open, write, layout limits) is reported with this.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kMaxKeyBytes = 255;
constexpr std::uint64_t kMaxFrameBytes = 0xFFFFFFFFu;
// Integers travel as doubles, which are exact up to 2^53.
constexpr double kMaxExactInteger = 9007199254740992.0;
constexpr qint64 kMaxExactIntegerValue = qint64(1) << 53;
constexpr int kTaskTypeId = 0;
constexpr std::uint8_t kTypeNull = 0, kTypeInt = 1, kTypeDouble = 2, kTypeBool = 3, kTypeText = 4;
constexpr std::uint8_t kRecordTypeOffset = 32;
constexpr std::uint8_t kTaskTypeByte = kRecordTypeOffset + kTaskTypeId;
constexpr int kTaskFieldCount = 8;
// An optional field after the eight: readers that do not know it skip it.
constexpr int kValidatorField = 8;

// Key of a frame. Integer keys sort before text keys; texts compare by UTF-16
// code units (QString's own order).
struct StoreKey {
    bool isText = true;
    quint32 number = 0;
    QString text;

    static StoreKey ofText(QString t) { return StoreKey{true, 0, std::move(t)}; }
    static StoreKey ofNumber(quint32 n) { return StoreKey{false, n, {}}; }

    friend bool operator==(const StoreKey &a, const StoreKey &b)
    {
        return a.isText == b.isText && (a.isText ? a.text == b.text : a.number == b.number);
    }
    friend bool operator<(const StoreKey &a, const StoreKey &b)
    {
        if (a.isText != b.isText)
            return !a.isText;
        return a.isText ? a.text < b.text : a.number < b.number;
    }
};

inline size_t qHash(const StoreKey &k, size_t seed = 0) noexcept
{
    return k.isText ? ::qHash(k.text, seed) : ::qHash(k.number, seed ^ 0x9e3779b9u);
}

// zlib's CRC-32 (IEEE 802.3).
quint32 crc32(const char *data, size_t size);

// Appends a task frame for key (UTF-8, at most 255 bytes). Throws StoreError when
// the record does not fit the layout (key too long, integer beyond 2^53, frame
// beyond 4 GiB); out is then unchanged.
void appendTaskFrame(std::string &out, const QByteArray &keyUtf8, const DownloadTaskModel &task);
void appendTaskFrame(std::string &out, const QString &key, const DownloadTaskModel &task);
// Appends the 10 + n byte deletion frame of key.
void appendDeletionFrame(std::string &out, const QByteArray &keyUtf8);
void appendDeletionFrame(std::string &out, const QString &key);

// Cursor over the bytes of one frame; every read checks the frame's end.
class FrameReader {
public:
    FrameReader(const unsigned char *begin, const unsigned char *end) : m_p(begin), m_end(end) { }
    bool atEnd() const { return m_p == m_end; }
    size_t left() const { return size_t(m_end - m_p); }
    bool u8(std::uint8_t &v);
    bool u32(quint32 &v);
    bool f64(double &v);
    bool bytes(size_t n, const unsigned char *&at);

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
};

// A decoded value. Only what the task record needs is kept; the other kinds
// are checked and then only marked.
struct DecodedValue {
    enum Kind { Null, Int, Double, Bool, Text, Task, Foreign } kind = Null;
    qint64 integer = 0;
    bool flag = false;
    QString text;
    DownloadTaskModelPtr task;
};

// Decodes one value. Throws StoreError when the bytes cannot be a value of the
// layout. topLevel allows the kinds whose layout this program never writes
// (they fill the rest of their frame).
// materialize false only checks the bytes (no texts or records are built).
void decodeValue(FrameReader &in, DecodedValue &out, bool topLevel, int depth = 0, bool materialize = true);

// One live entry of the index: the frame's record (null when the stored value
// is not a download task) and where its frame lies.
struct IndexEntry {
    DownloadTaskModelPtr task;
    quint64 offset = 0;
    quint32 length = 0;
};

using FrameIndex = QHash<StoreKey, IndexEntry>;

struct ReplayResult {
    FrameIndex index;
    qint64 superseded = 0;
    quint64 end = 0; // offset of the first byte not replayed; < size when the tail was damaged
};

// Replays the frames of a whole data file from offset 0. A damaged tail stops
// the replay (end < size); a sound frame that cannot be decoded throws StoreError.
ReplayResult replay(const char *data, size_t size);

// The key a task is stored under: the address itself when its UTF-8 form fits a
// key, otherwise the first 180 bytes of it (whole characters), "#sha256:" and
// the SHA-256 of the whole address in lowercase hex (252 bytes at most).
QString keyForAddress(const QString &address);

} // namespace kivorel::store
