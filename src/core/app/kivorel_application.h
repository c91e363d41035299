#pragma once

#include <QGuiApplication>

namespace kivorel {

// The application object. An exception that escapes an event handler or slot is
// logged with its trace and reported as handled instead of ending the process.
class KivorelApplication : public QGuiApplication {
    Q_OBJECT
public:
    KivorelApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kivorel
