#include "core/platform/deep_links.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <future>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using kivorel::DeepLinks;
using namespace std::chrono_literals;

// The first argument is the program's own name and is skipped even if it looks like a link. When
// nothing fits, the result is an empty string.
TEST(DeepLinks, PicksOurLinkFromTheCommandLine)
{
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "--x", "kivorel://pay?status=succesful"}),
              "kivorel://pay?status=succesful");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "https://example.org"}), "");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel://first-is-the-program"}), "");
    // A newline is removed rather than refused. It ends a message on the socket, so one left
    // inside a link would split it.
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "kivorel://a\nb"}), "kivorel://ab");
    // 10 + 9000 characters is over the limit. The link is dropped whole, as a cut one could mean
    // something else.
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "kivorel://" + QString(9000, 'x')}), "");
}

// Searching for the word alone would not do: "unsuccesful" contains it, and a link may hold both a
// failure word and the success word. Both must count as not paid.
TEST(DeepLinks, OnlyAnUnfailedSuccessWordReportsAPayment)
{
    const struct {
        const char *link;
        bool success;
    } cases[] = {
        {"kivorel://payment?status=succesful", true},
        {"kivorel://succesful", true},
        {"kivorel://payment?status=unsuccesful", false},
        {"kivorel://payment?status=successful", false}, // double s is not the word
        {"kivorel://payment?status=SUCCESFUL", false}, // case-sensitive
        {"kivorel://payment?status=failed&was=succesful", false},
        {"kivorel://payment?status=canceled", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeepLinks::reportsSuccessfulPayment(QString::fromLatin1(c.link)), c.success) << c.link;
}

TEST(DeepLinks, LinksWaitForTheFirstSubscriberAndStopWithIt)
{
    auto &links = DeepLinks::instance();
    // Nobody has subscribed yet, so the link has to be kept.
    links.deliver("kivorel://early");
    QStringList got;
    {
        // The subscription is tied to this object and ends when the block destroys it.
        QObject shell;
        links.subscribe(&shell, [&](const QString &l) { got << l; });
        // The waiting link arrives inside subscribe() itself, as no event loop has run in between.
        EXPECT_EQ(got, QStringList{"kivorel://early"});
        links.deliver("kivorel://later");
        EXPECT_EQ(got.size(), 2);
    }
    links.deliver("kivorel://after-the-shell-ended");
    EXPECT_EQ(got.size(), 2);
    // With the subscriber gone the link goes back to waiting, and the old callback is not called
    // again.
    EXPECT_EQ(links.pendingCount(), 1);
    QObject next;
    links.subscribe(&next, [&](const QString &l) { got << l; });
    EXPECT_EQ(got.last(), "kivorel://after-the-shell-ended");
    // The instance outlives this test, while the callback refers to a list local to it.
    links.unsubscribe(&next);
}

TEST(DeepLinks, ASecondCopyHandsItsLinkToTheRunningOneAndExits)
{
    auto &links = DeepLinks::instance();
    // A random name keeps simultaneous test runs from reaching each other's server.
    const QString name = "kivorel-test-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(links.listen(name));
    QStringList got;
    QObject shell;
    links.subscribe(&shell, [&](const QString &l) { got << l; });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Leads the child to this test's server and not to a copy the user has running.
    env.insert("KIVOREL_LINK_SERVER", name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(KIVOREL_APP_EXECUTABLE, {"kivorel://payment?status=succesful"});
    ASSERT_TRUE(second.waitForStarted());
    // The listener answers on this thread's event loop, so the loop has to keep turning for the
    // child to finish its hand-over.
    EXPECT_TRUE(kivorel::test::waitUntil([&] { return !got.isEmpty(); }, 20s));
    EXPECT_TRUE(kivorel::test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20s));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(got, QStringList{"kivorel://payment?status=succesful"});

    links.unsubscribe(&shell);
    links.stopListening();
}

TEST(DeepLinks, AStaleSocketFromACrashDoesNotBlockListening)
{
    const QString name = "kivorel-test-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QLocalServer crashed;
        ASSERT_TRUE(crashed.listen(name));
        // Leave the socket file behind as a crashed copy would.
        crashed.setSocketOptions(QLocalServer::UserAccessOption);
    }
    auto &links = DeepLinks::instance();
    EXPECT_TRUE(links.listen(name));
    // No server has this name, so the hand-over reports failure, which tells the caller that no
    // running copy took the link.
    EXPECT_FALSE(DeepLinks::forwardToRunning("kivorel://x", name + "-nobody", 200));
    links.stopListening();
}

namespace {

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    // The old value is read in the initialisers, before the body changes the variable. A null
    // value unsets it, while an empty but non-null one sets it to empty text.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept without a copy, so the name must outlive the object; a string literal
    // does.
    const char *m_name;
    QByteArray m_old;
    // Tells a variable that was unset from one that was set to empty text, so the destructor
    // restores the right state.
    bool m_had;
};

// Used as both user and group id. Switching to it or giving it a folder takes root's rights.
constexpr uid_t kNobody = 65534;

// Another local user's socket at `path`: a child process that drops to that user,
// listens and, like a thief, takes whatever arrives and answers "ok". With
// `stale`, it leaves the socket file behind and exits at once. Its pid, and a pipe
// on which it reports how many bytes it received.
struct Thief {
    pid_t pid = -1;
    int report = -1;
    ~Thief()
    {
        // The test for a positive pid matters: kill() with -1 would signal every process it may
        // reach, and with 0 the whole process group. Waiting afterwards leaves no zombie.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (report >= 0)
            ::close(report);
    }
    int received() const
    {
        int n = 0;
        // A zero time-out makes this a look without waiting. No report, or a short read, counts as
        // 0 bytes.
        pollfd p{report, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1 && ::read(report, &n, sizeof n) != sizeof n)
            n = 0;
        return n;
    }
};

// Returns once the child's socket can be connected to, or false if the child could not set it up.
// The Thief owns the child and the reading end of the report pipe from then on.
bool startThief(Thief &thief, const QString &path, bool stale)
{
    int ready[2], report[2];
    if (::pipe(ready) != 0 || ::pipe(report) != 0)
        return false;
    // Encoded before the fork, since allocating memory in the child of a threaded process could
    // deadlock.
    const QByteArray where = QFile::encodeName(path);
    thief.pid = ::fork();
    // The group is changed before the user, because after setuid the process may no longer change
    // its group.
    if (thief.pid == 0) {
        // Only plain system calls in the child of a threaded process.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The address was zeroed and the last byte is left alone, so the path stays terminated.
        std::strncpy(addr.sun_path, where.constData(), sizeof addr.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        ::fchmod(fd, 0777);
        ::chmod(where.constData(), 0777);
        // Sent after bind, listen and chmod, so the parent finds the socket complete and open to
        // everyone.
        const char one = 1;
        ::write(ready[1], &one, 1);
        // Exiting does not remove the socket file, so a path that nobody listens on stays behind.
        if (stale)
            ::_exit(0);
        // Not reset between connections, so each report is the running total.
        int total = 0;
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                ::_exit(3);
            char buf[4096];
            ssize_t n;
            pollfd p{c, POLLIN, 0};
            // A sender may keep the connection open while it waits for an answer, so 300 ms of
            // silence ends the message as well as a close does.
            while (::poll(&p, 1, 300) == 1 && (n = ::read(c, buf, sizeof buf)) > 0)
                total += int(n);
            ::write(c, "ok\n", 3);
            ::write(report[1], &total, sizeof total);
            ::close(c);
        }
    }
    ::close(ready[1]);
    ::close(report[1]);
    thief.report = report[0];
    char got = 0;
    // Blocks until the ready byte comes. The parent has closed its own writing end, so a child
    // that exits early gives end of file here and not an endless wait.
    const bool ok = ::read(ready[0], &got, 1) == 1;
    ::close(ready[0]);
    return ok && thief.pid > 0;
}

} // namespace

TEST(DeepLinks, TheSocketLiesInAFolderOnlyTheUserCanEnter)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Moves the temporary folder here, so the fallback folder is made inside this test's own tree.
    const ScopedEnv tempDir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString runtime = tmp.filePath("runtime");
    const QString open = tmp.filePath("open");
    ASSERT_TRUE(QDir().mkdir(runtime) && QDir().mkdir(open));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    // The fallback folder carries the user id, for example kivorel-0 for root.
    const QString own = tmp.filePath(QStringLiteral("kivorel-%1").arg(::getuid()));

    const struct {
        const char *name;
        QByteArray runtimeDir; // null: unset
        QString folder; // where the socket must be; empty: nowhere
    } cases[] = {
        {"the runtime folder", QFile::encodeName(runtime), runtime},
        {"unset: a folder of our own", QByteArray(), own},
        {"a runtime folder others can enter", QFile::encodeName(open), own},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv env("XDG_RUNTIME_DIR", c.runtimeDir);
        const QString name = DeepLinks::defaultServerName();
        EXPECT_EQ(QFileInfo(name).absolutePath(), c.folder);
        struct stat st { };
        // lstat does not follow links, so a symbolic link in the folder's place would show up as
        // itself.
        ASSERT_EQ(::lstat(QFile::encodeName(c.folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    // Our folder's name made first by someone else: no socket rather than theirs.
    const ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
    // The cases above created this folder, and mkdir would fail while it exists.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
    // The mode stays 0700 and just the owner differs, so this shows that ownership is checked
    // besides permissions.
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kNobody, kNobody), 0) << "tests run as root";
    EXPECT_EQ(DeepLinks::defaultServerName(), QString());
    EXPECT_FALSE(DeepLinks::forwardToRunning("kivorel://payment?status=succesful", QString(), 200));
}

TEST(DeepLinks, ASocketOfAnotherUserIsNeverUsed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777); // as a shared folder is
    const struct {
        const char *name;
        bool stale;
    } cases[] = {{"a listener", false}, {"a stale socket file", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QString::fromLatin1(c.name).replace(' ', '-'));
        // Declared after the temporary folder, so the child is killed before the folder is
        // removed.
        Thief thief;
        ASSERT_TRUE(startThief(thief, path, c.stale));
        EXPECT_FALSE(DeepLinks::forwardToRunning("kivorel://payment?status=succesful&token=secret", path, 1000));
        // Longer than the child's 300 ms of silence, so that if anything had been sent, its report
        // would be in the pipe by now.
        kivorel::test::spin(400ms);
        EXPECT_EQ(thief.received(), 0);
        // Nor taken for a running copy, nor removed and replaced.
        auto &links = DeepLinks::instance();
        // A stale socket of our own may be replaced, but one of another user must be left alone
        // even when nobody listens on it.
        EXPECT_FALSE(links.listen(path));
        links.stopListening();
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

TEST(DeepLinks, ALinkTooLongForTheCommandLineIsRefusedOverTheSocketNotCut)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString name = tmp.filePath("links");
    auto &links = DeepLinks::instance();
    ASSERT_TRUE(links.listen(name));
    QStringList got;
    QObject shell;
    links.subscribe(&shell, [&](const QString &l) { got << l; });

    // The padding alone fills the limit, so the 39 characters before it take the link over.
    const QString longLink = "kivorel://payment?status=succesful&pad=" + QString(DeepLinks::kMaxLinkBytes, 'x');
    EXPECT_FALSE(DeepLinks::forwardToRunning(longLink, name, 1000));
    QLocalSocket raw; // a sender that does not check
    raw.connectToServer(name);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write(longLink.toUtf8() + '\n');
    raw.flush();
    // Ends when the listener drops the connection or a link gets through; the spin after it leaves
    // time for a late delivery.
    kivorel::test::waitUntil([&] { return raw.state() == QLocalSocket::UnconnectedState || !got.isEmpty(); }, 3s);
    kivorel::test::spin(200ms);
    EXPECT_EQ(got, QStringList());

    // One at the limit still goes through.
    const QString atLimit = "kivorel://payment?status=succesful&pad=";
    // The text is plain ASCII, so characters equal bytes and the link is exactly kMaxLinkBytes
    // long.
    const QString full = atLimit + QString(DeepLinks::kMaxLinkBytes - atLimit.size(), 'x');
    // Sent from another thread: the listener answers on this one's event loop.
    auto sent = std::async(std::launch::async, [&] { return DeepLinks::forwardToRunning(full, name, 3000); });
    // This wait comes before sent.get(), which blocks the thread and with it the listener that the
    // sender is waiting for.
    EXPECT_TRUE(kivorel::test::waitUntil([&] { return !got.isEmpty(); }));
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(got, QStringList{full});
    links.unsubscribe(&shell);
    links.stopListening();
}
