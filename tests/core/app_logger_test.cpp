#include "log/app_logger.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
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
    EXPECT_TRUE(QRegularExpression("^--- Log started " + time + " ---$").match(lines[0]).hasMatch()) << lines[0].toStdString();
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
    qint64 before;     // bytes already in the file
    bool expectCut;
};

class AppLoggerCut : public ::testing::TestWithParam<CutCase> {};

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
