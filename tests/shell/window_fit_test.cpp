// The root window on screens of several pixel sizes and scales: each row runs this program
// again on an X server of that size with that scale factor, against the demo service.
#include "core/platform/window_manager.h"
#include "demo_app_fixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

struct ScreenRow {
    const char *name;
    const char *pixels; // Xvfb's screen
    const char *scale;
    QSize logical;
};

const ScreenRow kRows[] = {
    {"1x-1366x768", "1366x768", "1", {1366, 768}},
    {"1.5x-1920x1080", "1920x1080", "1.5", {1280, 720}},
    {"2x-2560x1440", "2560x1440", "2", {1280, 720}},
    {"1x-1280x720", "1280x720", "1", {1280, 720}},
};

// An X server of the row's size for one run; -displayfd lets it pick a free display.
class OwnServer {
public:
    explicit OwnServer(const QString &pixels)
    {
        m_number.open();
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        // The descriptor 3 the server writes its number to: a shell opens the file there.
        m_server.start(QStringLiteral("sh"),
                       {QStringLiteral("-c"),
                        QStringLiteral("exec Xvfb -displayfd 3 -screen 0 %1x24 -nolisten tcp -noreset 3>%2")
                            .arg(pixels, m_number.fileName())});
    }
    ~OwnServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display()
    {
        test::waitUntil([&] { return !test::readFile(m_number.fileName()).trimmed().isEmpty(); }, 10s);
        const QString number = test::readFile(m_number.fileName()).trimmed();
        return number.isEmpty() ? QString() : QStringLiteral(":") + number;
    }

private:
    QTemporaryFile m_number;
    QProcess m_server;
};

QRect sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

} // namespace

// Where the window goes: the preferred size where it fits, else the largest that fits,
// centred in the area left by panels and never off its top or left edge.
TEST(WindowFit, FitsThePreferredSizeIntoTheAvailableArea)
{
    const QSize preferred(1366, 768), minimum(1266, 712);
    struct Case {
        const char *name;
        QRect area;
        QRect geometry;
        QSize minimum;
    };
    const Case cases[] = {
        {"roomy screen", {0, 0, 1920, 1080}, {277, 156, 1366, 768}, minimum},
        {"exactly the size", {0, 0, 1366, 768}, {0, 0, 1366, 768}, minimum},
        {"a panel on the left and top", {60, 30, 1860, 1050}, {60 + 247, 30 + 141, 1366, 768}, minimum},
        {"150 % laptop", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {1266, 712}},
        {"below the minimum, with a top panel", {0, 27, 1280, 693}, {0, 27, 1280, 693}, {1266, 693}},
        {"narrow second screen", {1920, 0, 1024, 768}, {1920, 0, 1024, 768}, {1024, 712}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowManager::Fit fit = WindowManager::fit(c.area, preferred, minimum);
        EXPECT_EQ(fit.geometry, c.geometry);
        EXPECT_EQ(fit.minimum, c.minimum);
        EXPECT_TRUE(c.area.contains(fit.geometry));
    }
}

TEST(WindowFit, OpensInsideTheScreenAtEveryScale)
{
    if (qEnvironmentVariableIsSet("KIVOREL_FIT_ROW"))
        GTEST_SKIP() << "inside a row's own run";
    // The rows run side by side, each on its own server.
    std::vector<std::unique_ptr<OwnServer>> servers;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const ScreenRow &row : kRows) {
        servers.push_back(std::make_unique<OwnServer>(QString::fromLatin1(row.pixels)));
        const QString display = servers.back()->display();
        ASSERT_FALSE(display.isEmpty()) << row.name << ": Xvfb did not start";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_SCALE_FACTOR", row.scale);
        env.insert("KIVOREL_FIT_ROW", row.name);
        env.insert("KIVOREL_FIT_LOGICAL", QStringLiteral("%1x%2").arg(row.logical.width()).arg(row.logical.height()));
        auto run = std::make_unique<QProcess>();
        run->setProcessEnvironment(env);
        run->setProcessChannelMode(QProcess::MergedChannels);
        run->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WindowFitRow.*")});
        runs.push_back(std::move(run));
    }
    // The event loop reads their output meanwhile, so no pipe fills up.
    test::waitUntil(
        [&] {
            return std::all_of(runs.begin(), runs.end(),
                               [](const auto &r) { return r->state() == QProcess::NotRunning; });
        },
        240s);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(kRows[i].name);
        QProcess &run = *runs[i];
        const bool finished = run.state() == QProcess::NotRunning;
        if (!finished) {
            run.kill();
            run.waitForFinished();
        }
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_TRUE(finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
            << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

// One row, on its own X server: the landing shell opens whole on the screen, and its
// close button, clicked, closes the window.
TEST(WindowFitRow, TheLandingIsWholeOnScreenAndClosesByItsButton)
{
    const QString rowName = qEnvironmentVariable("KIVOREL_FIT_ROW");
    if (rowName.isEmpty())
        GTEST_SKIP() << "run by WindowFit.OpensInsideTheScreenAtEveryScale on a screen of its own";
    const QStringList logical = qEnvironmentVariable("KIVOREL_FIT_LOGICAL").split('x');
    const QSize screenSize(logical.value(0).toInt(), logical.value(1).toInt());

    test::DemoBootstrap boot;
    ASSERT_TRUE(boot.start());
    QTemporaryDir docs;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    test::startAppAgainstDemo(boot, docs, engine, window);
    ASSERT_NE(window, nullptr);
    WindowManager::instance().setWindow(window);

    QScreen *screen = window->screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().size(), screenSize) << "the scale factor did not reach the screen";
    const QRect area = screen->availableGeometry();
    EXPECT_EQ(window->size(), QSize(1366, 768).boundedTo(area.size()));
    EXPECT_TRUE(area.contains(window->geometry()))
        << window->geometry().x() << "," << window->geometry().y() << " " << window->width() << "x" << window->height();
    EXPECT_LE(window->minimumWidth(), area.width());
    EXPECT_LE(window->minimumHeight(), area.height());

    const QRect inWindow(QPoint(), window->size());
    auto find = [window](const char *name) {
        return [window, name] { return test::findItem(window->contentItem(), name); };
    };
    // The rows start side by side: on two loaded cores the landing can take a minute.
    ASSERT_TRUE(test::restingPoint(find("sideBar"), std::nullopt, std::chrono::seconds(120)));
    ASSERT_TRUE(test::waitStill(find("sideBar")));
    QQuickItem *sideBar = find("sideBar")();
    EXPECT_TRUE(sideBar->isVisible());
    EXPECT_TRUE(inWindow.contains(sideBar->mapRectToScene(QRectF(0, 0, sideBar->width(), sideBar->height())).toRect()))
        << "side bar at " << sceneRect(sideBar).x() << "," << sceneRect(sideBar).y() << " "
        << sceneRect(sideBar).width() << "x" << sceneRect(sideBar).height();
    QQuickItem *close = find("closeButton")();
    ASSERT_NE(close, nullptr);
    const QRect closeRect = sceneRect(close);
    EXPECT_TRUE(inWindow.contains(closeRect));
    EXPECT_TRUE(screen->geometry().contains(QRect(window->mapToGlobal(closeRect.topLeft()), closeRect.size())));

    if (rowName.startsWith("1.5x") || rowName.startsWith("2x")) {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        window->grabWindow().save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/landing-%1.png").arg(rowName));
    }

    test::clickResting(find("closeButton"));
    EXPECT_TRUE(test::waitUntil([&] { return !window->isVisible(); })) << "the close button left the window open";
}
