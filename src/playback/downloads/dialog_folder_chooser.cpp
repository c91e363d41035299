#include "downloads/dialog_folder_chooser.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace kivorel {

QCoro::Task<std::optional<QString>> DialogFolderChooser::chooseFolder(QString prompt)
{
    if (!m_engine || !m_window)
        throw std::runtime_error("no window for the folder dialog");
    QQmlComponent component(m_engine);
    component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                        "FolderDialog {\n"
                                        "  property QtObject relay\n"
                                        "  onAccepted: relay.answer(selectedFolder.toString())\n"
                                        "  onRejected: relay.answer(\"\")\n"
                                        "}\n"),
                      QUrl(QStringLiteral("qrc:/Kivorel/Playback/downloads/FolderPrompt.qml")));
    auto relay = std::make_shared<FolderAnswer>();
    std::unique_ptr<QObject> dialog(component.createWithInitialProperties(
        {{QStringLiteral("title"), prompt},
         {QStringLiteral("relay"), QVariant::fromValue<QObject *>(relay.get())},
         {QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(m_window.data())}}));
    if (!dialog)
        throw std::runtime_error(component.errorString().toStdString());
    QMetaObject::invokeMethod(dialog.get(), "open");
    const auto answer = co_await qCoro(relay.get(), &FolderAnswer::answered);
    const QUrl url(answer);
    if (answer.isEmpty() || !url.isLocalFile())
        co_return std::nullopt;
    co_return url.toLocalFile();
}

} // namespace kivorel
