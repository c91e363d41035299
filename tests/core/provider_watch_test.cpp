/*
 * Loads small QML pages whose ProviderWatch names a provider by string, and compares the page's
 * text with the state of that provider. The providers fetch through one global Gate pointer, which
 * SetUp aims at the fixture's own Gate, so a test decides when request 1 or 2 is answered or
 * failed. Pages, engines and watches come and go, while ProviderContainer::instance() is shared
 * between them; that is how two pages share a member and how a kept value reaches a second engine.
 * A provider may run only after SetUp has set the pointer.
 */
#include "gate.h"
#include "test_support.h"

#include "state/provider.h"
#include "state/provider_watch.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// A statically linked QML plugin must be referenced from the executable, or the linker may drop it
// and "import Kivorel.Core" fails. The macro has to stay outside any namespace.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)

using namespace kivorel;
using namespace kivorel::state;
using kivorel::test::Gate;

namespace {

// Not owned. The provider lambdas read it when they run, not when they are built, so the providers
// can be constants that exist before any Gate does.
Gate *gate = nullptr;

// A record that QML reads by property, handed over as a fresh QObject.
class TitleObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title CONSTANT)
public:
    // Written before QML first sees the object, which is what lets the property be CONSTANT
    // without a notify signal.
    QString title;
};

// The id is taken by value because the coroutine outlives the call that started it. The gate's
// text begins with the id and a colon, so an empty answer for id 7 arrives as "7:" and becomes an
// empty list, while "7:x" becomes a list of one.
QCoro::Task<QStringList> fetchList(QString id)
{
    const QString text = co_await gate->fetch(id);
    co_return text.endsWith(QLatin1Char(':')) ? QStringList{} : QStringList{text};
}

// The QML page passes the number 7 as argument, and it reaches this family as the key "7". With
// AutoDispose the member leaves the container once its last watch is gone.
const FutureFamily<QString, QString> titles{
    {.name = "qmltest.titles", .lifetime = Lifetime::AutoDispose},
    [](const QString &id) { return gate->fetch(id); }};
// No lifetime is given here, and the default keeps the value after the last watch has gone. The
// restart test depends on that.
const FutureFamily<QString, QString> keptTitles{{.name = "qmltest.keptTitles"},
                                               [](const QString &id) { return gate->fetch(id); }};
const FutureFamily<QStringList, QString> lists{
    {.name = "qmltest.lists", .lifetime = Lifetime::AutoDispose}, &fetchList};
const FutureFamily<QString, QString> records{
    {.name = "qmltest.records", .lifetime = Lifetime::AutoDispose},
    [](const QString &id) { return gate->fetch(id); },
    QmlAdapter<QString>{.toVariant = [](const QString &t) {
        // Created without a parent; the watch that receives it becomes the parent, so nothing here
        // deletes it. It is stored as a plain QObject pointer, the type the test reads back from
        // data().
        auto *o = new TitleObject;
        o->title = t;
        return QVariant::fromValue<QObject *>(o);
    }}};

// Holds a settable state instead of a fetch, so a page on it shows data at once, with no loading
// step.
const StateProvider<QString> banner{{.name = "qmltest.banner"}, QStringLiteral("first")};

// A page that picks its view from the watch, as pages do.
const char *kPage = R"(
import QtQuick
import Kivorel.Core
Item {
    property alias watch: watch
    property alias shown: label.text
    ProviderWatch { id: watch; provider: "qmltest.titles"; argument: 7 }
    Text {
        id: label
        textFormat: Text.PlainText
        text: watch.loading ? "loading" : watch.error ? "error: " + watch.errorText
              : watch.empty ? "empty" : "loaded " + watch.data
    }
}
)";

class ProviderWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gate = &g;
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override { g.answer(0, QStringLiteral("end")); }

    // The source is given as bytes with a local base URL, so the component is ready at once and
    // create() needs no event loop. Returns null after a failed EXPECT if the page did not build,
    // so callers check the result before using it. The page must be destroyed before the engine,
    // which holds for test locals since the engine is a fixture member.
    std::unique_ptr<QQuickItem> load(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Page.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << qPrintable(component.errorString());
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(object.release()));
    }
    static ProviderWatch *watchOf(QQuickItem *page)
    {
        return page->property("watch").value<ProviderWatch *>();
    }
    static QString shown(QQuickItem *page) { return page->property("shown").toString(); }

    // Declared before the engine, so it is destroyed after it and is still there while the engine
    // shuts down.
    Gate g;
    QQmlEngine engine;
};

TEST_F(ProviderWatchTest, APageShowsLoadingThenTheDataOfItsMember)
{
    auto page = load(kPage);
    ASSERT_TRUE(page);
    EXPECT_EQ(shown(page.get()), QStringLiteral("loading"));
    EXPECT_EQ(g.requests, 1);

    g.answer(1, QStringLiteral("ok"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded 7:ok"));
    EXPECT_TRUE(watchOf(page.get())->hasData());

    // A second page on the same member shares it.
    auto second = load(kPage);
    EXPECT_EQ(shown(second.get()), QStringLiteral("loaded 7:ok"));
    EXPECT_EQ(g.requests, 1);

    // invalidate() reloads, keeping the old data beside the loading flag.
    watchOf(page.get())->invalidate();
    // The page tests loading before error and data, so a reload shows "loading" although hasData()
    // is still true.
    EXPECT_EQ(shown(second.get()), QStringLiteral("loading"));
    EXPECT_TRUE(watchOf(second.get())->hasData());
    // Request 2 is the reload. Its failure replaces the old data instead of standing beside it.
    g.fail(2, QStringLiteral("No response"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("error: No response"));
    EXPECT_FALSE(watchOf(page.get())->hasData());
}

TEST_F(ProviderWatchTest, EmptyDataAndAnUnknownProviderAreTold)
{
    auto page = load(QByteArray(kPage).replace("qmltest.titles", "qmltest.lists"));
    ASSERT_TRUE(page);
    g.answer(1, QString());
    EXPECT_EQ(shown(page.get()), QStringLiteral("empty"));

    auto unknown = load(QByteArray(kPage).replace("qmltest.titles", "qmltest.nothing"));
    ASSERT_TRUE(unknown);
    // A wrong name is reported as an error state of the watch; the component itself still builds.
    EXPECT_EQ(shown(unknown.get()), QStringLiteral("error: No provider is named qmltest.nothing"));
}

TEST_F(ProviderWatchTest, ANotifierStateReachesThePageAtEveryChange)
{
    auto page = load(QByteArray(kPage).replace("qmltest.titles", "qmltest.banner"));
    ASSERT_TRUE(page);
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded first"));
    // The page changes within set(), so no event loop is run before the next check. The null
    // string set afterwards counts as empty.
    ProviderContainer::instance().read(banner)->set(QStringLiteral("second"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded second"));
    ProviderContainer::instance().read(banner)->set(QString());
    EXPECT_EQ(shown(page.get()), QStringLiteral("empty"));
}

TEST_F(ProviderWatchTest, ChangingTheArgumentMovesToAnotherMember)
{
    auto page = load(kPage);
    ASSERT_TRUE(page);
    g.answer(1, QStringLiteral("a"));
    // Moving to "8" releases member "7", which had no other watch and so is disposed of at once.
    // The new member starts its own fetch, which is request 2.
    watchOf(page.get())->setArgument(QStringLiteral("8"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("loading"));
    EXPECT_FALSE(ProviderContainer::instance().contains(titles(QStringLiteral("7"))));
    g.answer(2, QStringLiteral("b"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded 8:b"));
}

TEST_F(ProviderWatchTest, QObjectDataIsReadByPropertyAndOwnedByTheWatch)
{
    // The second replacement is needed because data is now an object, and its text has to be read
    // through the title property.
    auto page = load(QByteArray(kPage)
                         .replace("qmltest.titles", "qmltest.records")
                         .replace("\"loaded \" + watch.data", "\"loaded \" + watch.data.title"));
    ASSERT_TRUE(page);
    g.answer(1, QStringLiteral("r"));
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded 7:r"));
    auto *object = watchOf(page.get())->data().value<QObject *>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->parent(), watchOf(page.get()));
}

TEST_F(ProviderWatchTest, AKeepAliveValueOutlivesARestartOfTheViewTree)
{
    const QByteArray qml = QByteArray(kPage).replace("qmltest.titles", "qmltest.keptTitles");
    {
        // The first engine, its component and its page all end with this block, in reverse order
        // of declaration. Only the container carries the answer of request 1 over to the second
        // engine, so the request count stays at 1.
        QQmlEngine first;
        first.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&first);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Page.qml")));
        std::unique_ptr<QObject> page(component.create());
        ASSERT_TRUE(page);
        g.answer(1, QStringLiteral("kept"));
    }
    auto page = load(qml);
    ASSERT_TRUE(page);
    EXPECT_EQ(shown(page.get()), QStringLiteral("loaded 7:kept"));
    EXPECT_EQ(g.requests, 1);
}

TEST_F(ProviderWatchTest, AFetchAnsweringAfterThePageClosedDoesNothing)
{
    auto page = load(kPage);
    ASSERT_TRUE(page);
    EXPECT_TRUE(ProviderContainer::instance().contains(titles(QStringLiteral("7"))));
    page.reset();
    EXPECT_FALSE(ProviderContainer::instance().contains(titles(QStringLiteral("7"))));
    g.answer(1, QStringLiteral("late"));
    // Gives the late answer time to resume whatever waited for it, so the last check would notice
    // a member that came back.
    kivorel::test::spin(std::chrono::milliseconds(20));
    EXPECT_FALSE(ProviderContainer::instance().contains(titles(QStringLiteral("7"))));
}

} // namespace

#include "provider_watch_test.moc"
