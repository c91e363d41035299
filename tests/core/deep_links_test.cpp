#include "platform/deep_links.h"
#include "test_support.h"

#include <QLocalServer>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using kivorel::DeepLinks;
using namespace std::chrono_literals;

TEST(DeepLinks, PicksOurLinkFromTheCommandLine)
{
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "--x", "kivorel://pay?status=succesful"}),
              "kivorel://pay?status=succesful");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "https://example.org"}), "");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel://first-is-the-program"}), "");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "kivorel://a\nb"}), "kivorel://ab");
    EXPECT_EQ(DeepLinks::linkFromArguments({"kivorel", "kivorel://" + QString(9000, 'x')}), "");
}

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
        {"kivorel://payment?status=SUCCESFUL", false},  // case-sensitive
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
    links.deliver("kivorel://early");
    QStringList got;
    {
        QObject shell;
        links.subscribe(&shell, [&](const QString &l) { got << l; });
        EXPECT_EQ(got, QStringList{"kivorel://early"});
        links.deliver("kivorel://later");
        EXPECT_EQ(got.size(), 2);
    }
    links.deliver("kivorel://after-the-shell-ended");
    EXPECT_EQ(got.size(), 2);
    EXPECT_EQ(links.pendingCount(), 1);
    QObject next;
    links.subscribe(&next, [&](const QString &l) { got << l; });
    EXPECT_EQ(got.last(), "kivorel://after-the-shell-ended");
    links.unsubscribe(&next);
}

TEST(DeepLinks, ASecondCopyHandsItsLinkToTheRunningOneAndExits)
{
    auto &links = DeepLinks::instance();
    const QString name = "kivorel-test-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(links.listen(name));
    QStringList got;
    QObject shell;
    links.subscribe(&shell, [&](const QString &l) { got << l; });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KIVOREL_LINK_SERVER", name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(KIVOREL_BINARY_DIR "/bin/kivorel", {"kivorel://payment?status=succesful"});
    ASSERT_TRUE(second.waitForStarted());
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
    EXPECT_FALSE(DeepLinks::forwardToRunning("kivorel://x", name + "-nobody", 200));
    links.stopListening();
}
