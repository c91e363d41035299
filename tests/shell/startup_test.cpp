// Runs the real executable and reads what its start-up wrote.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the built client as a child process in a throwaway home folder and judges it from
// outside, by its exit code, its console output and its log file. Each test first shapes the home
// folder or the environment so that start-up takes a certain path, then calls runClient(), which
// blocks until the client has ended and returns all three results together. messages() strips the
// time stamps, so that log lines can be compared as whole strings.
struct ClientRun {
    int exitCode = -1;
    QString console;
    QString log;
};

ClientRun runClient(const QString &home, const std::function<void(QProcessEnvironment &)> &tweak = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    // The log is read from Documents under the given home, so folder settings inherited from the
    // user's session must not lead the client elsewhere.
    env.remove("XDG_DOCUMENTS_DIR");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    // The client has to end by itself: one still running after 30 seconds is killed below and
    // reported as -1, which fails the tests.
    env.insert("KIVOREL_QUIT_AFTER_MS", "1500");
    if (env.value("DISPLAY").isEmpty())
        env.insert("QT_QPA_PLATFORM", "offscreen");
    // Runs after the defaults are set, so a test can override or remove them.
    if (tweak)
        tweak(env);
    QProcess client;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(KIVOREL_BINARY_DIR "/bin/kivorel"), {});
    ClientRun run;
    if (!client.waitForFinished(30000)) {
        client.kill();
        // The second wait lets the kill take effect, so the exit status and the output read below
        // are final.
        client.waitForFinished();
    }
    // An exit code means nothing after a crash or a kill; -1 keeps such a run from passing as 0.
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.console = QString::fromUtf8(client.readAll());
    run.log = kivorel::test::readFile(home + "/Documents/Kivorel/kivorel.log");
    return run;
}

// The log's lines without their time stamps.
QStringList messages(const QString &log)
{
    QStringList out;
    // "2024-03-20T10:15:30.123 | [main] 1. Logger ready" becomes "[main] 1. Logger ready"; a line
    // without a stamp, such as a stack frame, stays as it is.
    static const QRegularExpression stamp(R"(^\d{4}-\d\d-\d\dT[\d:.]+ \| )");
    for (const QString &line : log.split('\n'))
        out << QString(line).remove(stamp);
    return out;
}

} // namespace

TEST(Startup, LogsTheNineStepsInOrderWhenTheTaskStoreFails)
{
    QTemporaryDir home;
    // A folder where the store's lock file belongs makes opening it fail.
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents/downloads.lock"));
    const ClientRun run = runClient(home.path());
    ASSERT_EQ(run.exitCode, 0) << run.console.toStdString();

    const QStringList lines = messages(run.log);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("--- Log started ")) << lines[0].toStdString();
    QStringList main;
    for (const QString &l : lines) {
        if (l.startsWith("[main] "))
            main << l;
    }
    // Entries that end after the number leave the step's wording free; the count and the order are
    // still fixed.
    const QStringList expected = {
        "[main] 1. Logger ready",
        "[main] 2. ",
        "[main] 3. Database",
        "[main] 4. Skip protocol (non-Windows)",
        "[main] 5. ",
        "[main] 6. Window ready and shown",
        "[main] 7. Loading config done",
        "[main] 8. ",
        "[main] 9. ",
    };
    ASSERT_EQ(main.size(), expected.size()) << run.log.toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(main[i].startsWith(expected[i])) << main[i].toStdString();

    const int failed = lines.indexOf("[main] 3. Database init failed (see error above)");
    ASSERT_GE(failed, 0) << run.log.toStdString();
    {
        // The error with its stack trace comes right before the failure line.
        int errorLine = failed - 1;
        // With the error at 7, frames at 8 and 9 and the failure line at 10, the walk starts at 9
        // and stops at 7. Without frames it stays at failed - 1, and the check for a stack trace
        // fails.
        while (errorLine > 0 && lines[errorLine].startsWith('#'))
            --errorLine;
        EXPECT_TRUE(lines[errorLine].startsWith("ERROR: ")) << lines[errorLine].toStdString();
        EXPECT_LT(errorLine, failed - 1) << "no stack trace after the error";
        EXPECT_EQ(lines[failed + 1], "[main] 4. Skip protocol (non-Windows)");
    }
    EXPECT_TRUE(lines.contains("[VelmorinApp] build() called"));
    // The log file holds lines the console holds too.
    EXPECT_TRUE(run.console.contains("[main] 9. "));
}

TEST(Startup, OpensTheTaskStore)
{
    QTemporaryDir home;
    const ClientRun run = runClient(home.path());
    ASSERT_EQ(run.exitCode, 0) << run.console.toStdString();
    EXPECT_TRUE(messages(run.log).contains("[main] 3. Database initialized")) << run.log.toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "/Documents/downloads.store"));
}

TEST(Startup, RunsWithoutAWritableDocumentsFolder)
{
    QTemporaryDir home;
    QFile blocker(home.filePath("Documents"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const ClientRun run = runClient(home.path());
    EXPECT_EQ(run.exitCode, 0);
    // With no log file to write to, the console is the only place where the steps can be seen.
    EXPECT_TRUE(run.console.contains("AppLogger init failed: ")) << run.console.toStdString();
    EXPECT_TRUE(run.console.contains("[main] 1. Logger ready"));
    EXPECT_TRUE(run.console.contains("[main] 9. Root application started"));
    EXPECT_TRUE(run.log.isEmpty());
}

TEST(Startup, PersianRightToLeftWhateverTheSystemLanguage)
{
    for (const char *lang : {"en_US.UTF-8", "de_DE.UTF-8", "fa_IR.UTF-8", ""}) {
        QTemporaryDir home;
        const ClientRun run = runClient(home.path(), [&](QProcessEnvironment &env) {
            // These variables take precedence over LANG, so one left from the session would hide
            // the language under test.
            env.remove("LANGUAGE");
            env.remove("LC_ALL");
            env.remove("LC_MESSAGES");
            // The empty entry stands for a system with no LANG at all, not for an empty value.
            if (*lang)
                env.insert("LANG", lang);
            else
                env.remove("LANG");
        });
        EXPECT_EQ(run.exitCode, 0) << lang;
        EXPECT_TRUE(run.log.contains("[VelmorinApp] Creating application view (locale fa, right to left)")) << lang;
    }
}
