#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

namespace kivorel {

// Starts a coroutine nobody awaits. An exception it raises is logged with its
// trace instead of vanishing with the task.
void spawn(QCoro::Task<void> &&task, const QString &what = QStringLiteral("coroutine"));

} // namespace kivorel
