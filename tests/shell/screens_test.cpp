// The screen stack: its operations, and which screen views live and die.
#include "core/state/screens.h"
#include "shell/landing/screen_stack_model.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <set>

// The macro refers to a statically linked QML module by name, so that the linker keeps it and the
// import of Kivorel.Shell in the test's QML can be resolved.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)

using namespace kivorel;

namespace {

// Bottom of the stack first, the top screen last.
std::vector<quint64> ids(const ScreensNotifier &n)
{
    std::vector<quint64> out;
    for (const Screen &s : n.state())
        out.push_back(s.id);
    return out;
}

// The tag goes to the page as an argument and comes back in the Probe log, which is how the view
// tests tell apart pages made from the same QML file.
ScreenSpec probe(const QString &tag)
{
    return {QUrl::fromLocalFile(QStringLiteral(KIVOREL_TEST_DATA_DIR "/shell/ProbePage.qml")),
            {{QStringLiteral("tag"), tag}}};
}

TEST(ScreensNotifier, OperationsKeepOrAddEntriesAsTheStackRules)
{
    shell::registerPages();
    ScreensNotifier n;
    int published = 0;
    auto sub = n.listen([&] { ++published; });
    EXPECT_EQ(n.lenghtOfScreens(), 0);
    n.removeScreen(); // empty: nothing changes
    EXPECT_EQ(published, 0);

    n.clearAllAndGoToHome();
    // ASSERT and not EXPECT, because state()[0] is read next.
    ASSERT_EQ(n.lenghtOfScreens(), 1);
    EXPECT_EQ(n.state()[0].url, ScreenSpec::home().url);
    const quint64 home = n.state()[0].id;

    const quint64 a = n.addScreen(probe("a"));
    const quint64 b = n.addScreen(probe("b"));
    EXPECT_EQ(ids(n), (std::vector<quint64>{home, a, b}));

    n.removeScreen();
    EXPECT_EQ(ids(n), (std::vector<quint64>{home, a}));

    // A clearing push leaves exactly that screen; back from it yields a new home.
    const quint64 c = n.addScreen(probe("c"), true);
    EXPECT_EQ(ids(n), (std::vector<quint64>{c}));
    // Removing the last screen does not leave the stack empty: a home screen takes its place, so
    // the count stays at 1.
    n.removeScreen();
    ASSERT_EQ(n.lenghtOfScreens(), 1);
    EXPECT_EQ(n.state()[0].url, ScreenSpec::home().url);
    const quint64 newHome = n.state()[0].id;
    // Same address but another id, which shows that this is a new entry and not the first home
    // brought back.
    EXPECT_NE(newHome, home);

    // Back on the lone home screen replaces it with a fresh one.
    n.removeScreen();
    ASSERT_EQ(n.lenghtOfScreens(), 1);
    EXPECT_NE(n.state()[0].id, newHome);

    // Ids never repeat.
    std::set<quint64> seen;
    // insert() reports false for an id already in the set, so a repeat among the 200 fails at
    // once.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(seen.insert(n.addScreen(probe("x"))).second);
    // One notification per effective operation: the go to home, a, b, a removal, c and two
    // removals make 7. Operations that clear and add in one call still publish once, and the
    // removal on the empty stack is not counted.
    EXPECT_EQ(published, 7 + 200);
}

// Set as the context property "probe", so that QML pages can report their creation and end. The
// log keeps the order of the calls, with "+" for created and "-" for destroyed.
class Probe : public QObject {
    Q_OBJECT
public:
    QStringList log;
    Q_INVOKABLE void created(const QString &tag) { log << "+" + tag; }
    Q_INVOKABLE void destroyed(const QString &tag) { log << "-" + tag; }
};

// The QML stack view over a private container.
class ScreenStackViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // Has to be in the context before the view is created, since pages look the name up there.
        m_engine.rootContext()->setContextProperty(QStringLiteral("probe"), &m_probe);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Kivorel.Shell\nScreenStackView { width: 400; height: 300 }", {});
        // Creation is split in two so that the model gets the private container before
        // completeCreate() finishes the view. Created in one go, the view would be complete before
        // the test could hand the container over.
        m_view.reset(qobject_cast<QQuickItem *>(component.beginCreate(m_engine.rootContext())));
        ASSERT_TRUE(m_view) << component.errorString().toStdString();
        auto *model = qvariant_cast<ScreenStackModel *>(m_view->property("model"));
        ASSERT_TRUE(model);
        model->setContainer(m_container);
        component.completeCreate();
    }

    // Reads from the fixture's own container, so the tests leave the process-wide stack alone.
    ScreensNotifier &screens() { return *m_container.read(screensProvider); }
    // The page object of each screen, bottom first.
    QList<QQuickItem *> pages() const
    {
        // The view has other children besides the screens, hence the filter on the name prefix. A
        // screen whose item is not there yet adds a null entry, so the size still counts screens.
        QList<QQuickItem *> out;
        for (QQuickItem *child : m_view->childItems()) {
            if (child->objectName().startsWith(QLatin1String("screen-"))) {
                auto *item = qvariant_cast<QQuickItem *>(child->property("item"));
                out << item;
            }
        }
        return out;
    }
    // True for a screen that is both visible and enabled, in the same order as pages().
    QList<bool> visibility() const
    {
        QList<bool> out;
        for (QQuickItem *child : m_view->childItems())
            if (child->objectName().startsWith(QLatin1String("screen-")))
                out << (child->isVisible() && child->isEnabled());
        return out;
    }

    // Members are destroyed in reverse order: the view goes first, while the probe, the engine and
    // the container it uses still exist.
    state::ProviderContainer m_container;
    QQmlEngine m_engine;
    Probe m_probe;
    std::unique_ptr<QQuickItem> m_view;
};

TEST_F(ScreenStackViewTest, PushAndPopCreateAndEndOnlyTheScreensConcerned)
{
    struct Step {
        const char *what;
        std::function<void(ScreensNotifier &)> op;
        QStringList log;
        int count;
    };
    const std::vector<Step> steps = {
        {"push a clearing", [](ScreensNotifier &n) { n.addScreen(probe("a"), true); }, {"+a"}, 1},
        {"push b", [](ScreensNotifier &n) { n.addScreen(probe("b")); }, {"+b"}, 2},
        {"push c", [](ScreensNotifier &n) { n.addScreen(probe("c")); }, {"+c"}, 3},
        {"pop", [](ScreensNotifier &n) { n.removeScreen(); }, {"-c"}, 2},
        {"push d clearing", [](ScreensNotifier &n) { n.addScreen(probe("d"), true); }, {"-a", "-b", "+d"}, 1},
        {"push e", [](ScreensNotifier &n) { n.addScreen(probe("e")); }, {"+e"}, 2},
        {"pop to d", [](ScreensNotifier &n) { n.removeScreen(); }, {"-e"}, 1},
    };
    for (const Step &step : steps) {
        m_probe.log.clear();
        step.op(screens());
        // Items ended with deleteLater() go away when this event is delivered. No event loop runs
        // here, so without the call their "-" lines would be missing from the step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList got = m_probe.log;
        QStringList want = step.log;
        // Sorted on both sides, so the order within a step is left open: the clearing push of d
        // may create d before or after a and b end.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << step.what;
        EXPECT_EQ(pages().size(), step.count) << step.what;
        // Only the top screen is shown and takes input.
        QList<bool> expected(step.count, false);
        // The counts in the table are at least 1, so back() has an element. A count of 3 expects
        // false, false, true.
        expected.back() = true;
        EXPECT_EQ(visibility(), expected) << step.what;
    }
}

TEST_F(ScreenStackViewTest, AScreensStateSurvivesAPushAndPopAboveIt)
{
    screens().addScreen(probe("list"), true);
    // Kept as a plain pointer to compare identity later: the page must stay alive under the
    // screens pushed above it.
    QQuickItem *list = pages().at(0);
    list->setProperty("value", 7);
    list->setProperty("scrollY", 480.5);

    screens().addScreen(probe("detail"));
    screens().addScreen(probe("detail2"));
    screens().removeScreen();
    screens().removeScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(pages().at(0), list); // the same object, not a rebuilt one
    EXPECT_EQ(list->property("value").toInt(), 7);
    EXPECT_DOUBLE_EQ(list->property("scrollY").toDouble(), 480.5);
    // Unsorted this time: the upper screens end in reverse order of their creation, and "list" is
    // created once and not destroyed.
    EXPECT_EQ(m_probe.log, (QStringList{"+list", "+detail", "+detail2", "-detail2", "-detail"}));

    // Two screens of the same kind keep separate state.
    screens().addScreen(probe("list"));
    // Both pages come from the same file with the same tag, so shared state would show as 1 in the
    // lower page.
    pages().at(1)->setProperty("value", 1);
    EXPECT_EQ(pages().at(0)->property("value").toInt(), 7);
}

} // namespace

#include "screens_test.moc"
