#pragma once

#include "playback/downloads/folder_chooser.h"

#include <QObject>
#include <QPointer>

#include <QQmlEngine>
#include <QQuickWindow>

namespace kivorel {

// Relays the folder dialog's answer to the awaiting prompt.
class FolderAnswer : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void answer(const QString &folderUrl) { emit answered(folderUrl); }
signals:
    void answered(QString folderUrl);
};

// The window's folder dialog (QtQuick.Dialogs), one prompt at a time.
class DialogFolderChooser final : public FolderChooser {
public:
    DialogFolderChooser(QQmlEngine *engine, QQuickWindow *window) : m_engine(engine), m_window(window) { }
    QCoro::Task<std::optional<QString>> chooseFolder(QString prompt) override;

private:
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace kivorel
