#include "log/app_logger.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kivorel::AppLogger::instance().init();
    kivorel::AppLogger::instance().log(QStringLiteral("[main] 1. Logger ready"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Kivorel/App/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
