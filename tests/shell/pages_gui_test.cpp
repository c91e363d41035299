// Every page of the registry built in a window with its default arguments: a page
// that misses an import, a type or a property warns, and the warning fails the test.
#include "core/pages/page_registry.h"
#include "core/style/style_constants.h"
#include "page_arguments.h"
#include "shell/shell_module.h"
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
    const bool qml = category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js"))
                     || category.startsWith(QLatin1String("qt.qml")) || message.contains(QLatin1String(".qml"));
    if (type != QtDebugMsg && type != QtInfoMsg && qml)
        g_warnings.append(message);
    if (g_previous)
        g_previous(type, context, message);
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
        // As the stack that opens it gives them; the chart page shows a chart.
        const pages::Stack stack = entry->screenOnly ? pages::Stack::Screen : pages::Stack::Route;
        QVariantMap given;
        if (route == QLatin1String("/bests"))
            given.insert(QStringLiteral("action"), QStringLiteral("topmovies"));
        const pages::OpenedPage opened = registry.open(route, test::argumentsFor(*entry, stack, given), stack);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        g_warnings.clear();
        QQmlComponent component(&engine, opened.page);
        std::unique_ptr<QObject> page(component.createWithInitialProperties(opened.properties));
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
