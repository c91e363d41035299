#pragma once

// Shared steps of the window tests that run the landing shell against the demo service.

#include "await_task.h"
#include "core/platform/window_manager.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "demo_service_process.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace kivorel::test {

// Preferences, session vault (no keychain) and image cache in dir, the service address at the demo.
inline void pointClientAtDemo(const QTemporaryDir &dir, const DemoServiceProcess &demo)
{
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().resetForTests();
    SessionVault::instance().setKeychainEnabled(false);
    awaitTask(SessionVault::instance().load()).get();
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
}

// Mirroring on for the whole view, as the application's root window turns it on once.
inline void mirrorAsTheRootWindow(QQuickView &view)
{
    // The loaded page's own imports name the attached type.
    QQmlContext *context = qmlContext(view.rootObject());
    ASSERT_TRUE(QQmlProperty(view.contentItem(), QStringLiteral("LayoutMirroring.enabled"), context).write(true));
    ASSERT_TRUE(
        QQmlProperty(view.contentItem(), QStringLiteral("LayoutMirroring.childrenInherit"), context).write(true));
}

// The landing shell in view at the size the window tests use, shown and exposed, the
// window mirrored as the application's root window mirrors it.
inline void showLandingShell(QQuickView &view)
{
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    WindowManager::instance().setWindow(&view);
    view.setSource(QUrl(QStringLiteral("qrc:/Kivorel/Shell/landing/qml/LandingPage.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    ASSERT_NO_FATAL_FAILURE(mirrorAsTheRootWindow(view));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

// One notch of the mouse wheel at `at` (window coordinates). A device stamps its events
// and Qt drops an unstamped wheel event after the first, so every notch of the process
// carries a later stamp than the one before.
inline void wheelNotch(QWindow *window, QPointF at, int deltaY = -120)
{
    static ulong stamp = 0;
    QWheelEvent wheel(at, window->mapToGlobal(at), {}, QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(++stamp * 100);
    QCoreApplication::sendEvent(window, &wheel);
}

} // namespace kivorel::test
