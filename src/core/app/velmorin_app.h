#pragma once

#include "core/style/style_constants.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The root application. The window's restart wrapper builds the view tree from
// "/" whenever build() runs; restart() throws the whole tree away and builds it
// again while the process-wide state (logger, stores, providers) lives on.
class VelmorinApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int generation READ generation NOTIFY rebuildRequested)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString initialRoute READ initialRoute CONSTANT)

public:
    static VelmorinApp &instance();
    static VelmorinApp *create(QQmlEngine *, QJSEngine *);

    QString title() const { return QStringLiteral("Kivorel"); }
    QString initialRoute() const { return QStringLiteral("/"); }
    int generation() const { return m_generation; }
    bool hasBuilt() const { return m_generation > 0; }

    // Builds (or rebuilds) the tree below the restart wrapper.
    void build();
    // Rebuilds from "/"; an error before the first build.
    Q_INVOKABLE static void restart();

    // Runs after each rebuilt tree is in place (a forced logout resets its guard here).
    void onRestarted(std::function<void()> callback) { m_restartListeners.push_back(std::move(callback)); }

    // Called by the restart wrapper when the tree has loaded or failed to load.
    Q_INVOKABLE void reportBuilt();
    Q_INVOKABLE void reportBuildFailed(const QString &error);

    // Applies the only supported locale to the process and returns its name.
    static QString applyLocale(const QString &preferred);

signals:
    void rebuildRequested();
    void built();

private:
    explicit VelmorinApp(QObject *parent = nullptr);

    int m_generation = 0;
    bool m_restartPending = false;
    std::vector<std::function<void()>> m_restartListeners;
};

// The one theme: colours every view reads.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor panel READ panel CONSTANT)
    Q_PROPERTY(QColor panelLight READ panelLight CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor white70 READ white70 CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
public:
    using QObject::QObject;
    static QColor primary() { return QColor::fromRgba(0xFF0C62EB); }
    static QColor background() { return StyleConstants::dark(); }
    static QColor panel() { return StyleConstants::panel(); }
    static QColor panelLight() { return StyleConstants::panelLight(); }
    static QColor accent() { return StyleConstants::orange(); }
    static QColor white70() { return QColor::fromRgba(StyleConstants::kWhite70); }
    static QColor error() { return QColor::fromRgba(0xFFB3261E); }
    static QColor success() { return StyleConstants::green(); }
};

} // namespace kivorel
