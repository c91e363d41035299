#include "core/log/app_logger.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kivorel::AppLogger;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(AppLoggerTime, FormatsMillisAndOptionalMicros)
{
    const QDateTime t(QDate(2024, 3, 20), QTime(9, 5, 7, 12), Qt::LocalTime);
    EXPECT_EQ(AppLogger::formatTime(t, 0), "2024-03-20T09:05:07.012");
    EXPECT_EQ(AppLogger::formatTime(t, 45), "2024-03-20T09:05:07.012045");
}

TEST(AppLoggerFile, InitCreatesFolderOnceAndWritesLineFormats)
{
    QTemporaryDir docs;
    auto &logger = AppLogger::instance();
    logger.init(docs.path() + "/nested/Documents");
    const QString path = logger.path();
    ASSERT_EQ(path, docs.path() + "/nested/Documents/Kivorel/kivorel.log");
    logger.init(docs.path() + "/elsewhere"); // second call does nothing

    logger.log("[main] 1. Logger ready");
    logger.logError("boom");
    logger.logError("bad thing", "#0 frame one\n#1 frame two");
    logger.flush();

    const QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
    const QString time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?)";
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(QRegularExpression("^--- Log started " + time + " ---$").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^" + time + R"( \| \[main\] 1\. Logger ready$)").match(lines[1]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^" + time + R"( \| ERROR: boom$)").match(lines[2]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^" + time + R"( \| ERROR: bad thing$)").match(lines[3]).hasMatch());
    EXPECT_EQ(lines[4], "#0 frame one");
    EXPECT_EQ(lines[5], "#1 frame two");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(QString::fromUtf8(readAll(path)).count("--- Log started"), 1);
}

struct CutCase {
    const char *name;
    qint64 before; // bytes already in the file
    bool expectCut;
};

class AppLoggerCut : public ::testing::TestWithParam<CutCase> { };

TEST_P(AppLoggerCut, CutsToLastQuarterMegabyteAtALineStart)
{
    const CutCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("kivorel.log");
    // Lines of Persian text so a byte cut would land inside a UTF-8 sequence.
    QByteArray content;
    const QByteArray line = QString("سطر آزمایشی با متن فارسی %1\n").toUtf8();
    int n = 0;
    while (content.size() + line.size() + 16 < c.before)
        content += QString::fromUtf8(line).arg(n++).toUtf8();
    // An ASCII line pads the file to exactly the wanted size.
    if (content.size() < c.before)
        content += QByteArray(c.before - content.size() - 1, 'x') + '\n';
    ASSERT_EQ(content.size(), c.before);
    writeAll(path, content);

    const QByteArray entry = "2026-01-01T00:00:00.000 | last entry";
    AppLogger::appendAndCut(path, entry);
    const QByteArray after = readAll(path);
    ASSERT_TRUE(after.endsWith(entry + '\n'));
    if (!c.expectCut) {
        EXPECT_EQ(after, content + entry + '\n');
        return;
    }
    EXPECT_LE(after.size(), AppLogger::kKeep);
    EXPECT_GT(after.size(), AppLogger::kKeep - line.size() * 2);
    // Starts at a line start: it is a suffix of the old text that follows a newline.
    const QByteArray whole = content + entry + '\n';
    EXPECT_TRUE(whole.endsWith(after));
    EXPECT_EQ(whole.at(whole.size() - after.size() - 1), '\n');
    EXPECT_TRUE(QString::fromUtf8(after).toUtf8() == after); // valid UTF-8
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppLoggerCut,
                         ::testing::Values(CutCase{"Small", 1000, false},
                                           CutCase{"ExactlyAtLimitAfterAppend", AppLogger::kCutAbove - 37, false},
                                           CutCase{"JustOver", AppLogger::kCutAbove - 10, true},
                                           CutCase{"FarOver", 700000, true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// The process's logger (set up once per process) writing to an empty file.
QString emptyLogFile(QTemporaryDir &dir)
{
    auto &logger = AppLogger::instance();
    if (logger.path().isEmpty())
        logger.init(dir.path());
    logger.flush();
    const QString path = logger.path();
    QDir().mkpath(QFileInfo(path).absolutePath()); // an earlier test's folder may be gone
    QFile::remove(path);
    return path;
}

const QString kTime = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?)";

} // namespace

// Outside text (a service's error body, an address) reaches the log through log()
// and logError(): it must neither forge lines nor flood the file.
TEST(AppLoggerEntries, OutsideTextStaysOnOneBoundedLine)
{
    const QString persian = QStringLiteral("خطای سرور ");
    const struct {
        const char *name;
        QString message;
        QString written; // the line's text after the time, when short
        bool cut;
    } cases[] = {
        {"forged entry after a newline",
         QStringLiteral("Failed to get data oops\n2026-01-01T00:00:00.000 | [main] 9. Root application started"),
         QStringLiteral("Failed to get data oops\\n2026-01-01T00:00:00.000 | [main] 9. Root application started"),
         false},
        {"carriage return and terminal escapes", QStringLiteral("a\r\x1b[2Jb\x07"),
         QStringLiteral("a\\r\\u001b[2Jb\\u0007"), false},
        {"tab and Unicode line separators", QStringLiteral("a\tb\u2028c\u2029d\u0085e"),
         QStringLiteral("a\\tb\\u2028c\\u2029d\\u0085e"), false},
        {"Persian text is kept", persian, persian, false},
        {"three megabytes", QString(3 * 1024 * 1024, QLatin1Char('x')), {}, true},
        {"long Persian text is cut between characters", persian.repeated(400), {}, true},
    };
    QTemporaryDir dir;
    const QString path = emptyLogFile(dir);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        AppLogger::instance().log(c.message);
        AppLogger::instance().flush();
        const QByteArray bytes = readAll(path);
        ASSERT_EQ(bytes.count('\n'), 1) << bytes.left(200).toStdString();
        const QString line = QString::fromUtf8(bytes.chopped(1));
        EXPECT_EQ(line.toUtf8(), bytes.chopped(1)); // valid UTF-8
        const auto match = QRegularExpression("^" + kTime + " \\| (.*)$").match(line);
        ASSERT_TRUE(match.hasMatch());
        const QString text = match.captured(2);
        if (!c.cut) {
            EXPECT_EQ(text, c.written);
            continue;
        }
        EXPECT_LE(text.toUtf8().size(), AppLogger::kMaxTextBytes);
        EXPECT_GT(text.toUtf8().size(), AppLogger::kMaxTextBytes - 8);
        EXPECT_TRUE(text.endsWith(QStringLiteral("…")));
        EXPECT_TRUE(c.message.startsWith(text.chopped(1)));
    }

    // An error's text is outside text too; its stack trace keeps its lines.
    QFile::remove(path);
    AppLogger::instance().logError(QStringLiteral("bad body\n[main] forged"), QStringLiteral("#0 one\n#1 two\x1b"));
    AppLogger::instance().flush();
    const QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" | ERROR: bad body\\n[main] forged")));
    EXPECT_EQ(lines[1], QStringLiteral("#0 one"));
    EXPECT_EQ(lines[2], QStringLiteral("#1 two\\u001b"));
    QFile::remove(path);
}

// A file of real entries: error entries span several lines, so a cut at any line
// start could leave half an entry at the top, and one huge entry used to empty it.
TEST(AppLoggerCutEntries, KeepsTheNewestEntriesWhole)
{
    QByteArray content;
    for (int n = 0; content.size() < AppLogger::kCutAbove - 400; ++n) {
        content += "2026-01-01T00:00:00.000 | ERROR: entry " + QByteArray::number(n) + "\n";
        content += "#0 frame of entry " + QByteArray::number(n) + "\n#1 another frame of that entry\n";
    }
    // Sized so that the last 256 KiB begin exactly at a stack trace's first line.
    QByteArray small = "2026-01-01T00:00:01.000 | the newest entry ";
    const qsizetype from = content.size() + small.size() + 1 - AppLogger::kKeep;
    const qsizetype traceLine = content.indexOf("\n#0 ", from) + 1;
    small += QByteArray(traceLine - from, 'z');
    const QByteArray huge = "2026-01-01T00:00:01.000 | " + QByteArray(AppLogger::kKeep + 1000, 'x');
    const struct {
        const char *name;
        QByteArray entry;
    } cases[] = {
        {"small newest entry", small},
        {"newest entry longer than what is kept", huge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("kivorel.log");
        writeAll(path, content);
        AppLogger::appendAndCut(path, c.entry);
        const QByteArray after = readAll(path);
        ASSERT_TRUE(after.endsWith(c.entry + '\n'));
        EXPECT_TRUE((content + c.entry + '\n').endsWith(after));
        EXPECT_TRUE(after.startsWith("2026-01-01T")) << after.left(60).toStdString();
        if (c.entry.size() < AppLogger::kKeep) {
            EXPECT_GT(after.size(), AppLogger::kKeep - 200);
        }
    }

    // Through the logger, a 3 MB message leaves the earlier entries in place.
    const QByteArray earlier = content.left(content.indexOf("2026", 100 * 1024));
    QTemporaryDir dir;
    const QString path = emptyLogFile(dir);
    writeAll(path, earlier);
    AppLogger::instance().log(QString(3 * 1024 * 1024, QLatin1Char('y')));
    AppLogger::instance().flush();
    const QByteArray after = readAll(path);
    EXPECT_TRUE(after.startsWith(earlier));
    EXPECT_LT(after.size() - earlier.size(), AppLogger::kMaxTextBytes + 64);
    QFile::remove(path);
}
