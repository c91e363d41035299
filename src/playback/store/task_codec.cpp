#include "store/task_codec.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace kivorel::store {

namespace {

constexpr int kMaxNesting = 32;
constexpr qsizetype kLongKeyPrefixBytes = 180;

void putU32(std::string &out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void patchU32(std::string &out, size_t at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

void putText(std::string &out, const QByteArray &utf8)
{
    if (quint64(utf8.size()) > kMaxFrameBytes)
        throw StoreError("text too long for the task store");
    out.push_back(char(kTypeText));
    putU32(out, quint32(utf8.size()));
    out.append(utf8.constData(), size_t(utf8.size()));
}

void putInteger(std::string &out, qint64 v, const char *field)
{
    if (v > kMaxExactIntegerValue || v < -kMaxExactIntegerValue)
        throw StoreError(std::string("task field ") + field + " is beyond the exact integer range");
    const double d = double(v);
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    out.push_back(char(kTypeInt));
    for (int i = 0; i < 8; ++i)
        out.push_back(char((bits >> (8 * i)) & 0xFF));
}

void putBool(std::string &out, bool v)
{
    out.push_back(char(kTypeBool));
    out.push_back(v ? 1 : 0);
}

size_t beginFrame(std::string &out, const QByteArray &keyUtf8)
{
    if (keyUtf8.size() > kMaxKeyBytes)
        throw StoreError("task store key longer than 255 bytes");
    const size_t start = out.size();
    putU32(out, 0); // patched when the frame is complete
    out.push_back(1); // text key
    out.push_back(char(quint8(keyUtf8.size())));
    out.append(keyUtf8.constData(), size_t(keyUtf8.size()));
    return start;
}

void endFrame(std::string &out, size_t start)
{
    const std::uint64_t length = out.size() - start + 4;
    if (length > kMaxFrameBytes) {
        out.resize(start);
        throw StoreError("task record too large for the task store");
    }
    patchU32(out, start, quint32(length));
    putU32(out, crc32(out.data() + start, out.size() - start));
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const unsigned char *p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

[[noreturn]] void undecodable(const char *why)
{
    throw StoreError(std::string("undecodable frame: ") + why);
}

QString readUtf8(const unsigned char *p, size_t n, const char *what)
{
    if (!validUtf8(p, n))
        undecodable(what);
    return QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n));
}

bool isForeignKind(std::uint8_t type)
{
    return (type >= 5 && type <= 12) || (type >= 16 && type <= 18);
}

DownloadTaskModelPtr decodeTaskBody(FrameReader &in, int depth)
{
    std::uint8_t count;
    if (!in.u8(count))
        undecodable("task record runs past its frame");
    DecodedValue fields[kTaskFieldCount];
    bool present[kTaskFieldCount] = {};
    DecodedValue ignored;
    for (int i = 0; i < count; ++i) {
        std::uint8_t index;
        if (!in.u8(index))
            undecodable("task record runs past its frame");
        DecodedValue &slot = index < kTaskFieldCount ? fields[index] : ignored;
        decodeValue(in, slot, false, depth + 1);
        if (index < kTaskFieldCount)
            present[index] = true;
    }
    static constexpr DecodedValue::Kind kinds[kTaskFieldCount] = {
        DecodedValue::Text, DecodedValue::Text, DecodedValue::Text, DecodedValue::Bool,
        DecodedValue::Text, DecodedValue::Int,  DecodedValue::Int,  DecodedValue::Bool};
    for (int i = 0; i < kTaskFieldCount; ++i) {
        if (!present[i])
            undecodable("task record misses a field");
        if (fields[i].kind != kinds[i])
            undecodable("task record field of another type");
    }
    auto task = std::make_shared<DownloadTaskModel>();
    task->url = std::move(fields[0].text);
    task->savePath = std::move(fields[1].text);
    task->fileName = std::move(fields[2].text);
    task->isMovie = fields[3].flag;
    task->imageUrl = std::move(fields[4].text);
    task->downloadedBytes = fields[5].integer;
    task->totalBytes = fields[6].integer;
    task->isPaused = fields[7].flag;
    return task;
}

} // namespace

quint32 crc32(const char *data, size_t size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = size > 0x40000000u ? 0x40000000u : uInt(size);
        crc = ::crc32(crc, reinterpret_cast<const Bytef *>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return quint32(crc);
}

void appendTaskFrame(std::string &out, const QByteArray &keyUtf8, const DownloadTaskModel &task)
{
    const size_t start = out.size();
    try {
        beginFrame(out, keyUtf8);
        out.push_back(char(kTaskTypeByte));
        out.push_back(char(kTaskFieldCount));
        out.push_back(0);
        putText(out, task.url.toUtf8());
        out.push_back(1);
        putText(out, task.savePath.toUtf8());
        out.push_back(2);
        putText(out, task.fileName.toUtf8());
        out.push_back(3);
        putBool(out, task.isMovie);
        out.push_back(4);
        putText(out, task.imageUrl.toUtf8());
        out.push_back(5);
        putInteger(out, task.downloadedBytes, "downloadedBytes");
        out.push_back(6);
        putInteger(out, task.totalBytes, "totalBytes");
        out.push_back(7);
        putBool(out, task.isPaused);
        endFrame(out, start);
    } catch (...) {
        out.resize(start);
        throw;
    }
}

void appendDeletionFrame(std::string &out, const QByteArray &keyUtf8)
{
    const size_t start = out.size();
    beginFrame(out, keyUtf8);
    endFrame(out, start);
}

bool FrameReader::u8(std::uint8_t &v)
{
    if (m_p == m_end)
        return false;
    v = *m_p++;
    return true;
}

bool FrameReader::u32(quint32 &v)
{
    if (left() < 4)
        return false;
    v = quint32(m_p[0]) | quint32(m_p[1]) << 8 | quint32(m_p[2]) << 16 | quint32(m_p[3]) << 24;
    m_p += 4;
    return true;
}

bool FrameReader::f64(double &v)
{
    if (left() < 8)
        return false;
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | m_p[i];
    std::memcpy(&v, &bits, 8);
    m_p += 8;
    return true;
}

bool FrameReader::bytes(size_t n, const unsigned char *&at)
{
    if (left() < n)
        return false;
    at = m_p;
    m_p += n;
    return true;
}

void decodeValue(FrameReader &in, DecodedValue &out, bool topLevel, int depth)
{
    if (depth > kMaxNesting)
        undecodable("records nested too deeply");
    std::uint8_t type;
    if (!in.u8(type))
        undecodable("value runs past its frame");
    switch (type) {
    case kTypeNull:
        out.kind = DecodedValue::Null;
        return;
    case kTypeInt: {
        double d;
        if (!in.f64(d))
            undecodable("integer runs past its frame");
        // Only finite values within 2^53 have a defined integer conversion.
        if (!std::isfinite(d) || std::fabs(d) > kMaxExactInteger)
            undecodable("integer is not a finite value within 2^53");
        out.kind = DecodedValue::Int;
        out.integer = qint64(d);
        return;
    }
    case kTypeDouble: {
        double d;
        if (!in.f64(d))
            undecodable("double runs past its frame");
        out.kind = DecodedValue::Double;
        return;
    }
    case kTypeBool: {
        std::uint8_t b;
        if (!in.u8(b))
            undecodable("bool runs past its frame");
        out.kind = DecodedValue::Bool;
        out.flag = b != 0;
        return;
    }
    case kTypeText: {
        quint32 n;
        const unsigned char *at;
        if (!in.u32(n) || !in.bytes(n, at))
            undecodable("text runs past its frame");
        out.kind = DecodedValue::Text;
        out.text = readUtf8(at, n, "text is not UTF-8");
        return;
    }
    case kTaskTypeByte:
        out.kind = DecodedValue::Task;
        out.task = decodeTaskBody(in, depth);
        return;
    default:
        // Kinds this program never writes: their extent is only known when they
        // fill the rest of the frame.
        if (topLevel && isForeignKind(type)) {
            out.kind = DecodedValue::Foreign;
            const unsigned char *at;
            in.bytes(in.left(), at);
            return;
        }
        undecodable(isForeignKind(type) ? "value kind inside a record that this program does not read"
                                        : "unknown type byte");
    }
}

ReplayResult replay(const char *data, size_t size)
{
    ReplayResult result;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    quint64 pos = 0;
    DecodedValue value;
    while (true) {
        const quint64 left = size - pos;
        if (left == 0)
            break;
        if (left < 4)
            break;
        const unsigned char *frame = bytes + pos;
        const quint32 length = quint32(frame[0]) | quint32(frame[1]) << 8 | quint32(frame[2]) << 16 | quint32(frame[3]) << 24;
        if (length < 8 || quint64(length) - 4 > left - 4)
            break;
        const unsigned char *c = frame + length - 4;
        const quint32 stored = quint32(c[0]) | quint32(c[1]) << 8 | quint32(c[2]) << 16 | quint32(c[3]) << 24;
        if (stored != crc32(reinterpret_cast<const char *>(frame), length - 4))
            break;

        FrameReader in(frame + 4, frame + length - 4);
        std::uint8_t kind;
        if (!in.u8(kind))
            undecodable("key runs past its frame");
        StoreKey key;
        if (kind == 1) {
            std::uint8_t n;
            const unsigned char *at;
            if (!in.u8(n) || !in.bytes(n, at))
                undecodable("key runs past its frame");
            key = StoreKey::ofText(readUtf8(at, n, "key is not UTF-8"));
        } else if (kind == 0) {
            quint32 number;
            if (!in.u32(number))
                undecodable("key runs past its frame");
            key = StoreKey::ofNumber(number);
        } else {
            undecodable("unknown key kind");
        }

        if (in.atEnd()) {
            if (result.index.remove(key))
                ++result.superseded;
        } else {
            value = DecodedValue{};
            decodeValue(in, value, true);
            IndexEntry entry{value.kind == DecodedValue::Task ? std::move(value.task) : nullptr, pos, length};
            auto it = result.index.find(key);
            if (it != result.index.end()) {
                *it = std::move(entry);
                ++result.superseded;
            } else {
                result.index.insert(std::move(key), std::move(entry));
            }
        }
        pos += length;
    }
    result.end = pos;
    return result;
}

QString keyForAddress(const QString &address)
{
    const QByteArray utf8 = address.toUtf8();
    if (utf8.size() <= kMaxKeyBytes)
        return address;
    qsizetype cut = kLongKeyPrefixBytes;
    while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
        --cut; // never split a character
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
    return QString::fromUtf8(utf8.left(cut)) + QStringLiteral("#sha256:") + QString::fromLatin1(digest);
}

} // namespace kivorel::store
