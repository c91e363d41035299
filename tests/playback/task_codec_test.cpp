/*
 * Checks the store's frame format in both directions, largely against bytes put together here
 * rather than by the encoder. Small helpers build keys, typed values, records and checksummed
 * frames; the tests feed these to replay() or compare golden bytes with what the writer appends. A
 * frame is a little-endian length, a key, an optional value and a CRC-32, and one without a value
 * deletes its key. Replay stops quietly at a damaged frame, but throws StoreError when the
 * checksum is right and the content cannot be decoded. Further tests cover key order, derived keys
 * and the adapter registry.
 */
#include "playback/store/download_task_model_adapter.h"
#include "playback/store/task_codec.h"
#include "store_test_util.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace kivorel;
using namespace kivorel::store;
using kivorel::test::fromHex;

namespace {

// Frames built by hand from the layout, independent of the encoder.
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The length counts the whole frame: its own 4 bytes, the key and value, and the 4-byte checksum.
// Deleting u1 thus takes 4 + 4 + 4 = 12. The checksum covers the length bytes too.
QByteArray frame(const QByteArray &keyAndValue)
{
    QByteArray f = le32(quint32(keyAndValue.size() + 8)) + keyAndValue;
    return f + le32(quint32(::crc32(0, reinterpret_cast<const Bytef *>(f.constData()), uInt(f.size()))));
}

// A single byte holds the length, so a text key can take at most 255 bytes.
QByteArray textKey(const QByteArray &k) { return QByteArray(1, 1) + char(k.size()) + k; }

QByteArray numberKey(quint32 n) { return QByteArray(1, 0) + le32(n); }

// An integer is type byte 1 followed by a double, so whole numbers are exact without gaps only up
// to 2^53.
QByteArray integer(double v)
{
    QByteArray b(9, 0);
    b[0] = 1;
    std::memcpy(b.data() + 1, &v, 8); // little-endian host
    return b;
}

QByteArray text(const QByteArray &t) { return QByteArray(1, 4) + le32(quint32(t.size())) + t; }

QByteArray boolean(bool v) { return QByteArray(1, 3) + char(v ? 1 : 0); }

using Fields = std::vector<std::pair<int, QByteArray>>;

// Same values and order as the golden task, kept as a list of pairs so that a test can drop,
// replace or reorder fields before encoding.
Fields taskFields(const QByteArray &url)
{
    return {{0, text(url)}, {1, text("/d/f")}, {2, text("f")},   {3, boolean(true)},
            {4, text("")},  {5, integer(5)},   {6, integer(10)}, {7, boolean(false)}};
}

// The count byte follows the list, so a record with a field removed is still well formed; it just
// lacks that field.
QByteArray encodedRecord(const Fields &fields)
{
    QByteArray b(1, char(32));
    b += char(fields.size());
    for (const auto &[index, value] : fields)
        b += char(index) + value;
    return b;
}

// u1, "/d/f", "f", movie, no poster, 5 of 10 bytes, running: L = 62 + 2*2 + 4 + 1 + 0 = 71.
const char *kGoldenTask = "47000000"
                          "01027531"
                          "2008"
                          "0004020000007531"
                          "0104040000002f642f66"
                          "02040100000066"
                          "030301"
                          "040400000000"
                          "05010000000000001440"
                          "06010000000000002440"
                          "070300"
                          "10359491";
// Length 12, text key u1, checksum: having no value bytes is what marks a deletion.
const char *kGoldenDeletion = "0c000000"
                              "01027531"
                              "a4f4238a";

DownloadTaskModel goldenTask()
{
    DownloadTaskModel t;
    t.url = QStringLiteral("u1");
    t.savePath = QStringLiteral("/d/f");
    t.fileName = QStringLiteral("f");
    t.isMovie = true;
    t.downloadedBytes = 5;
    t.totalBytes = 10;
    return t;
}

std::string encode(const DownloadTaskModel &t)
{
    std::string out;
    appendTaskFrame(out, keyForAddress(t.url).toUtf8(), t);
    return out;
}

QByteArray bytesOf(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

} // namespace

TEST(TaskCodec, GoldenFramesByteForByte)
{
    EXPECT_EQ(bytesOf(encode(goldenTask())).toHex(), fromHex(kGoldenTask).toHex());
    std::string del;
    appendDeletionFrame(del, QByteArray("u1"));
    EXPECT_EQ(bytesOf(del).toHex(), fromHex(kGoldenDeletion).toHex());
    EXPECT_EQ(bytesOf(DownloadTaskModelAdapter().encodeFrame(QByteArray("u1"), goldenTask())), fromHex(kGoldenTask));
}

// The 62 fixed bytes are 4 for the length, 2 for the key's head, 2 for the record's head, 4 * 6
// for texts, 2 * 3 for booleans, 2 * 10 for integers and 4 for the checksum. The address counts
// twice, as key and as field 0. Non-ASCII text makes byte and character counts differ, so sizes
// taken from QString::size() would fail here.
TEST(TaskCodec, FrameLengthFollowsUtf8ByteCounts)
{
    DownloadTaskModel t = goldenTask();
    t.url = QStringLiteral("https://dl.example/فیلم-۱.mkv");
    t.savePath = QStringLiteral("/home/کاربر/فیلم-۱.mkv");
    t.fileName = QStringLiteral("فیلم-۱.mkv");
    t.imageUrl = QStringLiteral("https://img.example/پوستر.jpg");
    const auto u = t.url.toUtf8().size(), s = t.savePath.toUtf8().size(), f = t.fileName.toUtf8().size(),
               i = t.imageUrl.toUtf8().size();
    EXPECT_EQ(qsizetype(encode(t).size()), 62 + 2 * u + s + f + i);
    std::string del;
    appendDeletionFrame(del, t.url.toUtf8());
    EXPECT_EQ(qsizetype(del.size()), 10 + u);
}

TEST(TaskCodec, ReplayRoundTripAndDeletion)
{
    // The frames start at 0, 71, 142 and 154. The second replaces the first, the deletion removes
    // the second, and the fourth finds no entry to replace, so superseded stays at 2.
    const QByteArray file = fromHex(kGoldenTask) + fromHex(kGoldenTask) + fromHex(kGoldenDeletion)
                            + fromHex(kGoldenTask);
    const ReplayResult r = replay(file.constData(), size_t(file.size()));
    EXPECT_EQ(r.end, quint64(file.size()));
    EXPECT_EQ(r.superseded, 2); // one replacement, one deletion
    ASSERT_EQ(r.index.size(), 1);
    const IndexEntry e = r.index.value(StoreKey::ofText("u1"));
    ASSERT_TRUE(e.task);
    EXPECT_EQ(*e.task, goldenTask());
    EXPECT_EQ(e.offset, quint64(71 + 71 + 12));
    EXPECT_EQ(e.length, 71u);
}

// Every tail follows one sound 71-byte frame, so the end must stay at 71. A sound frame behind a
// damaged one is not picked up: replay does not search for the next frame start.
TEST(TaskCodec, DamagedTailStopsReplayAtTheLastSoundFrame)
{
    const QByteArray good = fromHex(kGoldenTask);
    QByteArray badCrc = good;
    // Byte 30 lies inside the value, so the frame length stays right and the checksum has to catch
    // the change.
    badCrc[30] = char(badCrc[30] ^ 0x01);
    QByteArray tooLong = good;
    tooLong[0] = char(200);
    const struct {
        const char *name;
        QByteArray tail;
    } cases[] = {
        {"three stray bytes", QByteArray("\x47\x00\x00", 3)},
        {"frame cut in the middle", good.left(40)},
        {"frame missing its last checksum byte", good.left(70)},
        {"length below eight", QByteArray("\x07\x00\x00\x00\x01\x00\x00\x00", 8)},
        {"length beyond the file", tooLong},
        {"checksum mismatch", badCrc},
        {"damaged frame followed by a sound one", badCrc + good},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = good + c.tail;
        const ReplayResult r = replay(file.constData(), size_t(file.size()));
        EXPECT_EQ(r.end, quint64(good.size()));
        EXPECT_EQ(r.index.size(), 1);
    }
}

// frame() adds a matching checksum, so these are not torn writes. The whole replay throws, even
// though the golden frame ahead of the bad one is readable.
TEST(TaskCodec, SoundFrameThatCannotBeDecodedFailsTheReplay)
{
    const auto fields = taskFields("u1");
    auto without = [&](int index) {
        Fields f;
        for (const auto &p : fields)
            if (p.first != index)
                f.push_back(p);
        return f;
    };
    auto replacing = [&](int index, const QByteArray &value) {
        Fields f = fields;
        for (auto &p : f)
            if (p.first == index)
                p.second = value;
        return f;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In the last case, 20 bytes hold the record's 2-byte head, field 0 (8 bytes) and field 1 (10
    // bytes), while the head promises eight fields.
    const struct {
        const char *name;
        QByteArray keyAndValue;
    } cases[] = {
        {"key kind 2", QByteArray("\x02\x02u1", 4) + encodedRecord(fields)},
        {"key longer than its frame", QByteArray("\x01\x40u1", 4)},
        {"key that is not UTF-8", textKey("\xff\xfe") + encodedRecord(fields)},
        {"unknown type byte 13", textKey("u1") + QByteArray(1, 13)},
        {"record of an unregistered type id", textKey("u1") + QByteArray(1, 33) + encodedRecord(fields).mid(1)},
        {"text running past its frame", textKey("u1") + QByteArray(1, 4) + le32(100) + "abc"},
        {"record missing its paused flag", textKey("u1") + encodedRecord(without(7))},
        {"record missing its address", textKey("u1") + encodedRecord(without(0))},
        {"downloaded bytes as a double",
         textKey("u1") + encodedRecord(replacing(5, QByteArray(1, 2) + integer(5).mid(1)))},
        {"address as a bool", textKey("u1") + encodedRecord(replacing(0, boolean(true)))},
        {"integer NaN", textKey("u1") + encodedRecord(replacing(5, integer(nan)))},
        {"integer infinity", textKey("u1") + encodedRecord(replacing(6, integer(-inf)))},
        {"integer beyond 2^53", textKey("u1") + encodedRecord(replacing(6, integer(std::ldexp(1.0, 60))))},
        {"list inside a record", textKey("u1") + encodedRecord(replacing(4, QByteArray(1, 7) + "xx"))},
        {"record cut short", textKey("u1") + encodedRecord(fields).left(20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = fromHex(kGoldenTask) + frame(c.keyAndValue);
        EXPECT_THROW(replay(file.constData(), size_t(file.size())), StoreError);
    }
}

// Fields may come in any order, an unknown index is skipped, and bytes after the last counted
// field are ignored. Values that are not tasks keep their key in the index with a null task. Five
// frames give four entries because u2 occurs twice.
TEST(TaskCodec, DecodesWhatTheLayoutAllowsBeyondWhatTheWriterWrites)
{
    Fields shuffled = taskFields("u2");
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.push_back({9, text("extra field")});
    for (auto &f : shuffled)
        if (f.first == 6)
            f.second = integer(-2.75); // total bytes, read back by truncation
    // A list is accepted here as a whole value, although inside a record it makes the replay
    // throw.
    const QByteArray file = frame(textKey("u2") + encodedRecord(shuffled)) + frame(numberKey(7) + integer(3))
                            + frame(textKey("plain") + text("not a task"))
                            + frame(textKey("list") + QByteArray(1, 7) + "opaque")
                            + frame(textKey("u2") + QByteArray(1, 32) + char(8) + encodedRecord(taskFields("u2")).mid(2)
                                    + "trailing bytes");
    const ReplayResult r = replay(file.constData(), size_t(file.size()));
    EXPECT_EQ(r.end, quint64(file.size()));
    EXPECT_EQ(r.index.size(), 4);
    EXPECT_FALSE(r.index.value(StoreKey::ofNumber(7)).task);
    EXPECT_FALSE(r.index.value(StoreKey::ofText("plain")).task);
    EXPECT_FALSE(r.index.value(StoreKey::ofText("list")).task);
    ASSERT_TRUE(r.index.value(StoreKey::ofText("u2")).task);
    EXPECT_EQ(r.index.value(StoreKey::ofText("u2")).task->downloadedBytes, 5);

    // In the full file the last frame replaces the shuffled one, so that one is replayed alone to
    // see its fields. Truncation goes toward zero: -2.75 becomes -2, not -3.
    const ReplayResult first = replay(file.constData(), size_t(frame(textKey("u2") + encodedRecord(shuffled)).size()));
    ASSERT_TRUE(first.index.value(StoreKey::ofText("u2")).task);
    EXPECT_EQ(first.index.value(StoreKey::ofText("u2")).task->totalBytes, -2);
    EXPECT_EQ(first.index.value(StoreKey::ofText("u2")).task->url, QStringLiteral("u2"));
}

// The resume's validator rides as an optional ninth field: a record without one is the
// eight-field frame older programs wrote, and one of another kind reads as none.
TEST(TaskCodec, TheValidatorIsAnOptionalNinthField)
{
    DownloadTaskModel task = goldenTask();
    task.validator = QStringLiteral("\"v1-1000\"");
    std::string bytes;
    appendTaskFrame(bytes, task.url, task);
    const ReplayResult r = replay(bytes.data(), bytes.size());
    ASSERT_TRUE(r.index.value(StoreKey::ofText(task.url)).task);
    EXPECT_EQ(*r.index.value(StoreKey::ofText(task.url)).task, task);

    std::string plain;
    appendTaskFrame(plain, goldenTask().url, goldenTask());
    EXPECT_EQ(QByteArray::fromStdString(plain), fromHex(kGoldenTask));

    // Unlike the address or the byte counts, where a wrong kind throws, a validator of the wrong
    // kind does not cost the record.
    Fields odd = taskFields("u3");
    odd.push_back({8, integer(5)});
    const QByteArray file = frame(textKey("u3") + encodedRecord(odd));
    const ReplayResult o = replay(file.constData(), size_t(file.size()));
    ASSERT_TRUE(o.index.value(StoreKey::ofText("u3")).task);
    EXPECT_TRUE(o.index.value(StoreKey::ofText("u3")).task->validator.isEmpty());
}

// Order by UTF-8 bytes would swap the last two keys, since U+FF01 starts with EF and the emoji
// with F0.
TEST(TaskCodec, KeysOrderIntegersFirstThenTextsByUtf16Units)
{
    std::vector<StoreKey> keys = {StoreKey::ofText(QStringLiteral("\uFF01")),
                                  StoreKey::ofText(QString::fromUtf8("\xF0\x9F\x98\x80")),
                                  StoreKey::ofText("b"),
                                  StoreKey::ofNumber(9),
                                  StoreKey::ofText("a"),
                                  StoreKey::ofNumber(2)};
    std::sort(keys.begin(), keys.end());
    ASSERT_FALSE(keys[0].isText);
    EXPECT_EQ(keys[0].number, 2u);
    EXPECT_EQ(keys[1].number, 9u);
    EXPECT_EQ(keys[2].text, "a");
    EXPECT_EQ(keys[3].text, "b");
    // U+1F600 is a surrogate pair (D83D ...) and sorts before U+FF01 in UTF-16.
    EXPECT_EQ(keys[4].text, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(keys[5].text, QStringLiteral("\uFF01"));
}

// An address of up to 255 bytes is its own key, here 19 + 236. A longer one becomes a prefix of at
// most 180 bytes, "#sha256:" and 64 hex digits, 252 bytes in the ASCII case. The hash keeps apart
// long addresses that share a prefix.
TEST(TaskCodec, LongAddressesGetAFixedLengthDerivedKey)
{
    const QString shortUrl = QStringLiteral("https://dl.example/") + QString(236, QLatin1Char('a')); // 255 bytes
    EXPECT_EQ(keyForAddress(shortUrl), shortUrl);

    const QString ascii = QStringLiteral("https://dl.example/") + QString(300, QLatin1Char('a'));
    const QString key = keyForAddress(ascii);
    EXPECT_EQ(key.toUtf8().size(), 180 + 8 + 64);
    EXPECT_TRUE(key.startsWith(ascii.left(180) + QStringLiteral("#sha256:")));
    EXPECT_EQ(key, keyForAddress(ascii));
    EXPECT_NE(key, keyForAddress(ascii + QLatin1Char('b')));

    // The prefix holds 19 + 80 * 2 = 179 bytes, which is 99 characters; one more would need 181,
    // so the cut falls back to a whole character.
    const QString persian = QStringLiteral("https://dl.example/") + QString(200, QChar(0x0641)); // 2-byte characters
    const QByteArray derived = keyForAddress(persian).toUtf8();
    EXPECT_LE(derived.size(), 255);
    EXPECT_EQ(QString::fromUtf8(derived).toUtf8(), derived); // never splits a character
    EXPECT_TRUE(keyForAddress(persian).startsWith(persian.left(99)));

    // Key and address now differ in length: the key takes 252 bytes, while field 0 still holds the
    // full address.
    DownloadTaskModel t = goldenTask();
    t.url = ascii;
    EXPECT_EQ(qsizetype(encode(t).size()), 62 + 252 + ascii.size() + 4 + 1 + 0);
}

// 2^53 + 2 fits a double exactly, so it is the range check that refuses it, not a rounding test. A
// 256-byte key does not fit its one-byte length. Neither failure may leave part of a frame in the
// buffer, which can already hold earlier frames.
TEST(TaskCodec, WriterRefusesWhatTheLayoutCannotHold)
{
    std::string out = "kept";
    DownloadTaskModel t = goldenTask();
    t.downloadedBytes = (qint64(1) << 53) + 2;
    EXPECT_THROW(appendTaskFrame(out, QByteArray("u1"), t), StoreError);
    EXPECT_THROW(appendTaskFrame(out, QByteArray(256, 'k'), goldenTask()), StoreError);
    EXPECT_EQ(out, "kept");
}

TEST(TaskCodec, AdapterIdentityAndRegistry)
{
    DownloadTaskModelAdapter a, b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), 0u);
    EXPECT_EQ(a.typeId(), 0);
    // The registry is shared by the whole process and refuses a second adapter for the same id, so
    // the test registers one only if the id is still free. The stored adapter is another object
    // than a; they match because equality does not depend on identity.
    auto &registry = TypeAdapterRegistry::instance();
    if (!registry.isRegistered(0))
        registry.registerAdapter(std::make_shared<DownloadTaskModelAdapter>());
    EXPECT_THROW(registry.registerAdapter(std::make_shared<DownloadTaskModelAdapter>()), StoreError);
    EXPECT_TRUE(*registry.adapter(0) == a);
}
