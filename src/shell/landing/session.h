#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The signed-in test for views; asked afresh at every click.
class SessionTest : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool signedIn() const;
};

} // namespace kivorel
