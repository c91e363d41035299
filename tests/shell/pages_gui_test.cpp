// Every page of the registry built in a window with its default arguments: a page
// that misses an import, a type or a property warns, and the warning fails the test.
#include "models/kivorel_detail_model.h"
#include "models/kivorel_plans_model.h"
#include "pages/page_registry.h"
#include "routes/route_table.h"
#include "shell_module.h"
#include "style/style_constants.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>


using namespace kivorel;
using namespace std::chrono_literals;

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// QML reports through its own categories or names the file and line.
void catchQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    const bool qml = category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
                     category.startsWith(QLatin1String("qt.qml")) || message.contains(QLatin1String(".qml"));
    if (type != QtDebugMsg && type != QtInfoMsg && qml)
        g_warnings.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// The value a page gets when the caller gives none: the argument's default, else
// the empty value of its kind; an argument that may be none stays absent.
QVariantMap defaultArguments(const pages::PageEntry &entry)
{
    using K = pages::ArgKind;
    QVariantMap args;
    for (const pages::PageArg &arg : entry.args) {
        if (arg.fallback.isValid() || arg.orNone)
            continue;
        QVariant v;
        switch (arg.kind) {
        case K::Text: v = QString(); break;
        case K::Truth: v = false; break;
        case K::Whole: v = 0; break;
        case K::List:
        case K::ListOfLists: v = QVariantList{}; break;
        case K::Detail: v = QVariant::fromValue(std::make_shared<KivorelDetailModel>()); break;
        case K::Plan: v = QVariant::fromValue(Plans{}); break;
        case K::GatewayList: v = QVariant::fromValue(std::vector<Gateways>{}); break;
        }
        args.insert(arg.key, v);
    }
    return args;
}

TEST(PageWindow, EveryRegisteredPageBuildsWithItsDefaultArgumentsWithoutAQmlWarning)
{
    shell::registerPages();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    StyleConstants::loadFonts();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1366, 768);
    window.show();

    g_previous = qInstallMessageHandler(catchQmlWarnings);
    const auto &registry = pages::PageRegistry::instance();
    for (const QString &route : registry.routes()) {
        const pages::PageEntry *entry = registry.find(route);
        ASSERT_NE(entry, nullptr);
        QUrl url = registry.pageFor(route);
        QVariantMap properties{{QStringLiteral("routeName"), route}};
        if (registry.built(route)) {
            properties = defaultArguments(*entry);
            // "/bests" takes a plain text, not a map.
            if (route == QLatin1String("/bests"))
                properties = generateRoute(route, QStringLiteral("topmovies")).properties;
            else if (!entry->screenOnly)
                properties = generateRoute(route, properties).properties;
        }
        g_warnings.clear();
        QQmlComponent component(&engine, url);
        std::unique_ptr<QObject> page(component.createWithInitialProperties(properties));
        ASSERT_TRUE(page) << route.toStdString() << ": " << component.errorString().toStdString();
        if (auto *item = qobject_cast<QQuickItem *>(page.get())) {
            item->setParentItem(window.contentItem());
            item->setSize(window.size());
        }
        // Laid out and drawn: what the page loads on its first frames has warned by then.
        test::waitFrames(&window, 3);
        test::turnEventLoop();
        page.reset();
        test::turnEventLoop();
        EXPECT_TRUE(g_warnings.isEmpty()) << route.toStdString() << ":\n" << g_warnings.join('\n').toStdString();
    }
    qInstallMessageHandler(g_previous);
}

} // namespace
