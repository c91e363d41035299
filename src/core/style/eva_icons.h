#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// Glyphs of the EvaIcons font by icon name ("arrow-back", "close-outline"), read
// from the icon package's own stylesheet so names and code points never drift.
class EvaIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    using QObject::QObject;

    static QString family() { return QStringLiteral("Eva-Icons"); }
    // 0 for an unknown name.
    static char32_t codePoint(const QString &name);
    // The glyph as text; empty for an unknown name.
    Q_INVOKABLE static QString glyph(const QString &name);

    static QHash<QString, char32_t> parseStylesheet(const QString &css);
};

} // namespace kivorel
