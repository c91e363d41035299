#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// A colour written in hexadecimal text: "abc", "#abc", "ff0000", "#80FF0000".
// Malformed text gives the fallback instead of failing inside a view.
QRgb colorFromHex(const QString &text, QRgb fallback = 0xFFFFFFFF);

// A date of the service in the Persian solar calendar: "01 فروردین 1403".
// Text that is not an ISO 8601 date gives an empty text.
QString formatDate(const QString &isoText);

// Opens an http or https address in the system browser; anything else, or a
// refusal by the desktop, is logged as "Could not launch " + the address.
bool launch(const QString &address);

// The same helpers for views.
class Formatting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QColor fromHex(const QString &text) { return QColor::fromRgba(colorFromHex(text)); }
    Q_INVOKABLE static QString formatDate(const QString &isoText) { return kivorel::formatDate(isoText); }
    Q_INVOKABLE static bool launch(const QString &address) { return kivorel::launch(address); }
    // How many dashes of a dashed line fit a height: one per two dash heights.
    Q_INVOKABLE static int dashCount(double height, double dashHeight = 3.0);
};

} // namespace kivorel
