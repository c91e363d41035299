/*
 * Asks the user for a folder through a QML dialog built from inline text, and suspends the
 * coroutine until the dialog answers. Both dialog handlers call the relay, whose signal wakes the
 * coroutine. A dialog that cannot be made or shown throws FolderChooserUnavailable, while a
 * refusal comes back as an empty optional.
 */
#include "playback/downloads/dialog_folder_chooser.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace kivorel {

QCoro::Task<std::optional<QString>> DialogFolderChooser::chooseFolder(QString prompt)
{
    // Both are QPointers, so they turn null if the engine or window is destroyed before the call.
    if (!m_engine || !m_window)
        throw FolderChooserUnavailable("no window for the folder dialog");
    QQmlComponent component(m_engine);
    component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                        "FolderDialog {\n"
                                        "  property QtObject relay\n"
                                        "  onAccepted: relay.answer(selectedFolder.toString())\n"
                                        "  onRejected: relay.answer(\"\")\n"
                                        "}\n"),
                      QUrl(QStringLiteral("qrc:/Kivorel/Playback/downloads/FolderPrompt.qml")));
    auto relay = std::make_shared<FolderAnswer>();
    QVariantMap initial{{QStringLiteral("title"), prompt},
                        {QStringLiteral("relay"), QVariant::fromValue<QObject *>(relay.get())},
                        {QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(m_window.data())}};
    // It opens at the user's downloads folder when there is one.
    if (const QString start = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        !start.isEmpty() && QFileInfo(start).isDir())
        initial.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(start));
    // Declared after relay, so it is destroyed first and its handlers cannot outlive the object
    // they call. Both live in the coroutine's frame across the wait.
    std::unique_ptr<QObject> dialog(component.createWithInitialProperties(initial));
    if (!dialog)
        throw FolderChooserUnavailable(component.errorString().toStdString());
    QMetaObject::invokeMethod(dialog.get(), "open");
    // A dialog whose form could not load (a QML module missing) stays hidden and would
    // never answer: nothing may wait for it.
    if (!dialog->property("visible").toBool())
        throw FolderChooserUnavailable("the folder dialog could not be shown");
    const auto answer = co_await qCoro(relay.get(), &FolderAnswer::answered);
    const QUrl url(answer);
    if (answer.isEmpty() || !url.isLocalFile())
        co_return std::nullopt;
    co_return url.toLocalFile();
}

} // namespace kivorel
