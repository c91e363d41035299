#pragma once

#include <QSize>
#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

namespace kivorel {

// Pieces of the start-up sequence that the executable runs in order.
namespace startup {

inline constexpr QSize kMinimumSize{1266, 712}; // 712.125 rounded
inline constexpr QSize kInitialSize{1366, 768};

// Before the application object exists: the OpenGL scene graph (libmpv renders
// through it) and the numeric C locale libmpv requires.
void prepareProcess();

// Loads the root window (hidden) with its restart wrapper; QML errors are logged.
QQuickWindow *createWindow(QQmlApplicationEngine &engine);

// Minimum and initial size, frameless dark window, shown, focused and centred.
void setUpWindow(QQuickWindow *window);

// The busy overlay's style: spinner 45, light box, radius 10, input passes through.
void configLoading();

} // namespace startup
} // namespace kivorel
