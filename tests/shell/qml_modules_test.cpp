// Every QML file of every module of the program, and the forms of Qt's own dialogs
// that it opens, load with the QML modules installed on this machine: a module that
// set-up does not install (a dialog's form imports some of its own) fails here.
#include "test_support.h"

#include <QDirIterator>
#include <QLibraryInfo>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QStringList>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

// Collects the QML engine's warnings while it lives.
class WarningLog {
public:
    WarningLog()
    {
        // The instance goes into s_log before the handler is installed, so a message that arrives
        // at once already finds a log to land in. There is one static slot, so two logs must not
        // live at the same time.
        s_log = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        // The old handler comes back first and the pointer is cleared after it; the other way
        // round, messages in between would reach a handler with neither a log nor a previous
        // handler to pass them to.
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Debug and info messages are not kept, but they are still passed on below. The inner
        // block releases the lock before the previous handler runs, so that handler is not called
        // with the mutex held.
        if (type != QtDebugMsg && type != QtInfoMsg && s_log) {
            QMutexLocker lock(&s_log->m_mutex);
            s_log->m_lines << text;
        }
        if (s_log && s_log->m_previous)
            s_log->m_previous(type, context, text);
    }
    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    // Mutable because lines() is const and still has to lock.
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Compiles the file with its imports but creates no object from it. An empty string stands for
// success, so callers can compare or print the result directly.
QString loadError(QQmlEngine &engine, const QUrl &url)
{
    QQmlComponent component(&engine, url, QQmlComponent::PreferSynchronous);
    test::waitUntil([&] { return !component.isLoading(); });
    return component.isReady() ? QString() : component.errorString();
}

} // namespace

TEST(QmlModules, EveryFileOfTheProgramLoads)
{
    // The style has to be chosen before the first QML file that imports Qt Quick Controls is
    // loaded; later it has no effect.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList files;
    QDirIterator it(QStringLiteral(":/Kivorel"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    // Guards against an empty pass: with no files found under a module's directory, the loop below
    // would have nothing to fail on.
    for (const char *module : {"Core", "Data", "Catalogue", "Details", "Account", "Playback", "Shell"})
        EXPECT_TRUE(files.filter(QStringLiteral(":/Kivorel/%1/").arg(QLatin1String(module))).size() > 0) << module;
    const WarningLog log;
    for (const QString &file : std::as_const(files)) {
        // The iterator yields resource paths such as ":/Kivorel/Core/X.qml"; putting "qrc" in
        // front makes the URL "qrc:/Kivorel/Core/X.qml".
        const QString error = loadError(engine, QUrl(QStringLiteral("qrc") + file));
        EXPECT_TRUE(error.isEmpty()) << file.toStdString() << ": " << error.toStdString();
    }
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("is not installed"))) << line.toStdString();
}

// The folder chooser's dialog in the form drawn by Qt Quick (the one a desktop without
// its own dialogs gets): it loads, opens and closes on the window.
TEST(QmlModules, TheFolderDialogsOwnFormOpens)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QString forms = QLibraryInfo::path(QLibraryInfo::QmlImportsPath)
                          + QStringLiteral("/QtQuick/Dialogs/quickimpl/qml/");
    QQmlEngine engine;
    EXPECT_EQ(loadError(engine, QUrl::fromLocalFile(forms + QStringLiteral("FolderDialog.qml"))), QString());

    const WarningLog log;
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(900, 700);
    QQmlComponent component(view.engine());
    // The alias exposes the dialog as a property of the root item, which is how the test reaches
    // it from C++. DontUseNativeDialog forces the Qt Quick form even on a desktop that has its
    // own.
    component.setData("import QtQuick\nimport QtQuick.Dialogs\n"
                      "Item { property alias dialog: d\n"
                      "  FolderDialog { id: d; options: FolderDialog.DontUseNativeDialog } }\n",
                      QUrl(QStringLiteral("qrc:/test/FolderDialogHost.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Declared after the view and the component, so it is destroyed before them.
    std::unique_ptr<QObject> host(component.create());
    ASSERT_TRUE(host);
    auto *item = qobject_cast<QQuickItem *>(host.get());
    item->setParentItem(view.contentItem());
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }));
    QObject *dialog = host->property("dialog").value<QObject *>();
    ASSERT_TRUE(dialog);
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(&view));
    QMetaObject::invokeMethod(dialog, "open");
    EXPECT_TRUE(test::waitUntil([&] { return dialog->property("visible").toBool(); }))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    QMetaObject::invokeMethod(dialog, "close");
    for (const QString &line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("is not installed"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Failed to load"))) << line.toStdString();
    }
}
