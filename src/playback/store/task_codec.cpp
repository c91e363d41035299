/*
 * Turns download tasks into checksummed binary frames and rebuilds the index of live entries from
 * a whole data file. Writing goes through beginFrame, the put helpers and endFrame, all appending
 * to one caller-owned buffer; the length goes in at the end, followed by a CRC over everything
 * before it. Reading goes through replay, which checks each frame and hands its value to
 * decodeValue, and that recurses through decodeTaskBody for records. Writer and reader must agree
 * on field numbers, type bytes and little-endian order, so a change to one side needs the matching
 * change on the other.
 */
#include "playback/store/task_codec.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace kivorel::store {

namespace {

// Bounds the recursion between decodeValue and decodeTaskBody, so nested records in a file cannot
// exhaust the stack.
constexpr int kMaxNesting = 32;
constexpr qsizetype kLongKeyPrefixBytes = 180;

void putU32(std::string &out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

// Overwrites four bytes that putU32 has already reserved at this offset; it never grows the
// buffer.
void patchU32(std::string &out, size_t at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// QString to UTF-8 straight into the frame buffer; a lone surrogate becomes
// U+FFFD, as in QString::toUtf8.
size_t appendUtf8(std::string &out, const QString &text)
{
    // Offsets are kept rather than pointers, because the resize below may move the buffer.
    const size_t start = out.size();
    // A surrogate pair needs four bytes for two units, so it also stays within this bound. The
    // surplus is cut off again at the end.
    out.resize(start + 3 * size_t(text.size())); // at most three bytes per UTF-16 unit
    char *o = out.data() + start;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            char32_t cp = c;
            if (c >= 0xD800 && c <= 0xDFFF) {
                // A high surrogate takes the next unit only if that is a low one. D83D DE00 gives
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
                if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
                    cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                else
                    cp = 0xFFFD;
            }
            if (cp >= 0x10000) {
                *o++ = char(0xF0 | (cp >> 18));
                *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            } else {
                *o++ = char(0xE0 | (cp >> 12));
            }
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        }
    }
    const size_t n = size_t(o - (out.data() + start));
    out.resize(start + n);
    return n;
}

void putText(std::string &out, const QString &text)
{
    out.push_back(char(kTypeText));
    const size_t at = out.size();
    // The byte count is known only after the conversion, so zeros hold its place until patchU32.
    // The text "abc" ends up as the type byte, 03 00 00 00, then 61 62 63.
    putU32(out, 0);
    const size_t n = appendUtf8(out, text);
    if (n > kMaxFrameBytes)
        throw StoreError("text too long for the task store");
    patchU32(out, at, quint32(n));
}

void putInteger(std::string &out, qint64 v, const char *field)
{
    // Beyond 2^53 neighbouring integers share one double, so 9007199254740993 would come back as
    // another number. The limit itself is allowed, as it is in decodeValue.
    if (v > kMaxExactIntegerValue || v < -kMaxExactIntegerValue)
        throw StoreError(std::string("task field ") + field + " is beyond the exact integer range");
    const double d = double(v);
    // The bit pattern is written low byte first by shifting, so the file does not depend on the
    // host's byte order. The value 1 becomes six zero bytes, then F0 3F.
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

// Returns the offset where the frame starts, which endFrame needs for the length and the checksum.
// This overload checks the key before it appends a byte.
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

size_t beginFrame(std::string &out, const QString &key)
{
    const size_t start = out.size();
    putU32(out, 0);
    out.push_back(1);
    // The key is converted straight into the buffer, so its length byte is filled in afterwards.
    // It sits at start + 5, behind four length bytes and the key kind.
    out.push_back(0);
    const size_t n = appendUtf8(out, key);
    if (n > size_t(kMaxKeyBytes)) {
        out.resize(start);
        throw StoreError("task store key longer than 255 bytes");
    }
    out[start + 5] = char(quint8(n));
    return start;
}

// Must come last for a frame, since it measures everything appended since start. On a frame that
// is too large it drops the whole frame and then throws.
void endFrame(std::string &out, size_t start)
{
    // The length counts its own four bytes and the four checksum bytes still to come. A deletion
    // of "abc" has 4 + 1 + 1 + 3 = 9 bytes here, so its length is 13.
    const std::uint64_t length = out.size() - start + 4;
    if (length > kMaxFrameBytes) {
        out.resize(start);
        throw StoreError("task record too large for the task store");
    }
    // The length has to be patched before the checksum is taken, because the checksum covers it
    // and replay verifies the finished bytes.
    patchU32(out, start, quint32(length));
    putU32(out, crc32(out.data() + start, out.size() - start));
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const unsigned char *p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        // Skips plain ASCII eight bytes at a time: a word with no high bit set holds only
        // single-byte characters. On a hit the loop below goes byte by byte.
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        // The fast path can land exactly on the end, where reading p[i] would go past the buffer.
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        // Starting at C2 rules out C0 and C1, which could only begin overlong forms; ending the
        // last range at F4 rules out leads that are always above U+10FFFF.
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
        // The lead byte and its continuation bytes must all be there: with extra = 2 at least
        // three bytes have to remain.
        if (n - i <= size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Catches what the lead byte alone cannot show. E0 80 80 gives 0 (overlong), ED A0 80
        // gives D800 (a surrogate) and F4 90 80 80 gives 110000 (too large).
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

[[noreturn]] void undecodable(const char *why) { throw StoreError(std::string("undecodable frame: ") + why); }

// Checks before converting, because QString::fromUtf8 would quietly replace bad sequences instead
// of reporting them. Without materialize the result is an empty string and only the check counts.
QString readUtf8(const unsigned char *p, size_t n, const char *what, bool materialize = true)
{
    if (!validUtf8(p, n))
        undecodable(what);
    return materialize ? QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n)) : QString();
}

bool isForeignKind(std::uint8_t type) { return (type >= 5 && type <= 12) || (type >= 16 && type <= 18); }

// Reads the field count and then pairs of field number and value. Fields are stored by number, so
// their order in the file does not matter, and a repeated field keeps its last value.
DownloadTaskModelPtr decodeTaskBody(FrameReader &in, int depth, bool materialize)
{
    std::uint8_t count;
    if (!in.u8(count))
        undecodable("task record runs past its frame");
    DecodedValue fields[kTaskFieldCount];
    bool present[kTaskFieldCount] = {};
    DecodedValue ignored;
    DecodedValue validator;
    for (int i = 0; i < count; ++i) {
        std::uint8_t index;
        if (!in.u8(index))
            undecodable("task record runs past its frame");
        // Unknown field numbers are still decoded, since that is the only way to move the cursor
        // past them. The value kinds are those allowed inside a record, so a foreign kind throws
        // even here.
        DecodedValue &slot = index < kTaskFieldCount ? fields[index] : index == kValidatorField ? validator : ignored;
        decodeValue(in, slot, false, depth + 1, materialize);
        if (index < kTaskFieldCount)
            present[index] = true;
    }
    // Indexed by field number; the order must match both the numbers written by
    // appendTaskFrameImpl and the assignments below.
    static constexpr DecodedValue::Kind kinds[kTaskFieldCount] = {DecodedValue::Text, DecodedValue::Text,
                                                                  DecodedValue::Text, DecodedValue::Bool,
                                                                  DecodedValue::Text, DecodedValue::Int,
                                                                  DecodedValue::Int,  DecodedValue::Bool};
    for (int i = 0; i < kTaskFieldCount; ++i) {
        if (!present[i])
            undecodable("task record misses a field");
        if (fields[i].kind != kinds[i])
            undecodable("task record field of another type");
    }
    // Leaves only after all checks, so a check-only pass rejects the same records as a full
    // decode.
    if (!materialize)
        return nullptr;
    auto task = std::make_shared<DownloadTaskModel>();
    task->url = std::move(fields[0].text);
    task->savePath = std::move(fields[1].text);
    task->fileName = std::move(fields[2].text);
    task->isMovie = fields[3].flag;
    task->imageUrl = std::move(fields[4].text);
    task->downloadedBytes = fields[5].integer;
    task->totalBytes = fields[6].integer;
    task->isPaused = fields[7].flag;
    // Optional and only a hint: another kind reads as none.
    if (validator.kind == DecodedValue::Text)
        task->validator = std::move(validator.text);
    return task;
}

} // namespace

quint32 crc32(const char *data, size_t size)
{
    // The global qualifier picks zlib's function; unqualified, the name would mean this one.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes the length as uInt, so larger inputs go through in pieces of at most 1 GiB,
        // each continuing from the previous value. 2.5 GiB takes three calls.
        const uInt chunk = size > 0x40000000u ? 0x40000000u : uInt(size);
        crc = ::crc32(crc, reinterpret_cast<const Bytef *>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return quint32(crc);
}

// Key is QByteArray or QString and selects the beginFrame overload. Each field is written as its
// number followed by a typed value.
template <typename Key>
void appendTaskFrameImpl(std::string &out, const Key &key, const DownloadTaskModel &task)
{
    const size_t start = out.size();
    try {
        beginFrame(out, key);
        out.push_back(char(kTaskTypeByte));
        // The count is 9 with a validator and 8 without; it must match the fields that follow,
        // because the decoder reads exactly that many.
        out.push_back(char(kTaskFieldCount + (task.validator.isEmpty() ? 0 : 1)));
        out.push_back(0);
        putText(out, task.url);
        out.push_back(1);
        putText(out, task.savePath);
        out.push_back(2);
        putText(out, task.fileName);
        out.push_back(3);
        putBool(out, task.isMovie);
        out.push_back(4);
        putText(out, task.imageUrl);
        out.push_back(5);
        putInteger(out, task.downloadedBytes, "downloadedBytes");
        out.push_back(6);
        putInteger(out, task.totalBytes, "totalBytes");
        out.push_back(7);
        putBool(out, task.isPaused);
        if (!task.validator.isEmpty()) {
            out.push_back(char(kValidatorField));
            putText(out, task.validator);
        }
        endFrame(out, start);
    } catch (...) {
        // Cuts off the partial frame whichever step threw, so frames already in the buffer stay
        // intact and the caller can go on appending.
        out.resize(start);
        throw;
    }
}

void appendTaskFrame(std::string &out, const QByteArray &keyUtf8, const DownloadTaskModel &task)
{
    appendTaskFrameImpl(out, keyUtf8, task);
}

void appendTaskFrame(std::string &out, const QString &key, const DownloadTaskModel &task)
{
    appendTaskFrameImpl(out, key, task);
}

// A deletion is a frame that ends right after its key; replay recognises it by finding no value
// there.
void appendDeletionFrame(std::string &out, const QString &key) { endFrame(out, beginFrame(out, key)); }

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

// Like the other reads, this leaves the cursor where it was when too few bytes remain.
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
    // Goes from the last byte to the first, so byte 7 ends up on top, the reverse of putInteger.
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

// Each successful path sets out.kind but only the member belonging to that kind; the others may
// still hold values from an earlier use of the same object.
void decodeValue(FrameReader &in, DecodedValue &out, bool topLevel, int depth, bool materialize)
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
        out.text = readUtf8(at, n, "text is not UTF-8", materialize);
        return;
    }
    case kTaskTypeByte:
        out.kind = DecodedValue::Task;
        out.task = decodeTaskBody(in, depth, materialize);
        return;
    default:
        // Kinds this program never writes: their extent is only known when they
        // fill the rest of the frame.
        if (topLevel && isForeignKind(type)) {
            // Consumes the rest of the frame, because nothing here can tell where such a value
            // ends.
            out.kind = DecodedValue::Foreign;
            const unsigned char *at;
            in.bytes(in.left(), at);
            return;
        }
        undecodable(isForeignKind(type) ? "value kind inside a record that this program does not read"
                                        : "unknown type byte");
    }
}

namespace {

// Keys of the first pass: views into the file's bytes, no allocation per frame.
struct RawKey {
    // Number keys leave bytes empty and text keys leave number at 0, so comparing all three
    // members is right for both kinds.
    bool isText;
    quint32 number;
    // Points into the buffer given to replay, which therefore has to stay in place until the
    // second pass has copied the keys.
    std::string_view bytes;
    bool operator==(const RawKey &o) const { return isText == o.isText && number == o.number && bytes == o.bytes; }
};

struct RawKeyHash {
    size_t operator()(const RawKey &k) const noexcept
    {
        return k.isText ? std::hash<std::string_view>()(k.bytes) : std::hash<quint32>()(k.number) * 31u;
    }
};

struct RawEntry {
    quint64 offset;
    quint32 length;
    quint32 valueAt; // offset of the value inside the frame
};

quint32 readLe32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

ReplayResult replay(const char *data, size_t size)
{
    // First pass: check every frame and keep where each live value is; second
    // pass: decode only the live values (most frames are superseded ones).
    ReplayResult result;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    std::unordered_map<RawKey, RawEntry, RawKeyHash> live;
    // A rough guess at the number of live keys to avoid rehashing: a 1 MiB file reserves 4096 + 16
    // = 4112.
    live.reserve(size / 256 + 16);
    quint64 pos = 0;
    DecodedValue scratch;
    // pos never passes size, so the subtraction cannot wrap.
    while (size - pos >= 4) {
        const quint64 left = size - pos;
        const unsigned char *frame = bytes + pos;
        const quint32 length = readLe32(frame);
        // Eight bytes are the length and the checksum alone. The lower bound also keeps length - 4
        // below from wrapping and makes pos advance on every round.
        if (length < 8 || quint64(length) - 4 > left - 4)
            break;
        if (readLe32(frame + length - 4) != crc32(reinterpret_cast<const char *>(frame), length - 4))
            break;

        // The reader spans what lies between the length and the checksum, so no read can run into
        // the checksum.
        FrameReader in(frame + 4, frame + length - 4);
        std::uint8_t kind;
        if (!in.u8(kind))
            undecodable("key runs past its frame");
        RawKey key{true, 0, {}};
        if (kind == 1) {
            std::uint8_t n;
            const unsigned char *at;
            if (!in.u8(n) || !in.bytes(n, at))
                undecodable("key runs past its frame");
            readUtf8(at, n, "key is not UTF-8", false);
            key.bytes = std::string_view(reinterpret_cast<const char *>(at), n);
        } else if (kind == 0) {
            key.isText = false;
            if (!in.u32(key.number))
                undecodable("key runs past its frame");
        } else {
            undecodable("unknown key kind");
        }

        if (in.atEnd()) {
            if (live.erase(key))
                ++result.superseded;
        } else {
            // What has been read so far gives the value's place. With the text key "abc" it is 4 +
            // 1 + 1 + 3 = 9, counted from the start of the frame.
            const quint32 valueAt = quint32(length - 4 - in.left());
            decodeValue(in, scratch, true, 0, false);
            auto [it, inserted] = live.try_emplace(key, RawEntry{pos, length, valueAt});
            if (!inserted) {
                // The later frame wins, so file order decides which value is live, and the
                // replaced one counts as superseded.
                it->second = RawEntry{pos, length, valueAt};
                ++result.superseded;
            }
        }
        pos += length;
    }
    result.end = pos;

    result.index.reserve(qsizetype(live.size()));
    for (const auto &[raw, entry] : live) {
        StoreKey key = raw.isText ? StoreKey::ofText(QString::fromUtf8(raw.bytes.data(), qsizetype(raw.bytes.size())))
                                  : StoreKey::ofNumber(raw.number);
        const unsigned char *frame = bytes + entry.offset;
        // The key was already checked, so decoding resumes at the value.
        FrameReader in(frame + entry.valueAt, frame + entry.length - 4);
        DecodedValue value;
        decodeValue(in, value, true);
        // Values that are not tasks stay in the index with a null record; their offset and length
        // still locate the frame.
        DownloadTaskModelPtr task = value.kind == DecodedValue::Task ? std::move(value.task) : nullptr;
        result.index.insert(std::move(key), IndexEntry{std::move(task), entry.offset, entry.length});
    }
    return result;
}

QString keyForAddress(const QString &address)
{
    // Up to 85 units fit without converting anything. Longer addresses are measured, as plain
    // ASCII fits up to 255 characters.
    if (address.size() * 3 <= kMaxKeyBytes)
        return address; // at most three UTF-8 bytes per UTF-16 unit
    const QByteArray utf8 = address.toUtf8();
    if (utf8.size() <= kMaxKeyBytes)
        return address;
    qsizetype cut = kLongKeyPrefixBytes;
    // utf8[cut] is the first byte left out; if it continues a character, the cut moves back to
    // that character's lead byte. A three-byte character at 179 to 181 moves the cut from 180 to
    // 179.
    while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
        --cut; // never split a character
    // Hashes the whole address, not just the part cut off, so long addresses with the same
    // beginning still get different keys.
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
    return QString::fromUtf8(utf8.left(cut)) + QStringLiteral("#sha256:") + QString::fromLatin1(digest);
}

} // namespace kivorel::store
