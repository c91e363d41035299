#pragma once

#include <QString>
#include <QStringList>

namespace kivorel::test {

// A QML warning or error printed while a test runs fails that test, unless the
// allow-list names it (each entry with its reason). Installed by the tests' main().
void installQmlWarningGuard();
void removeQmlWarningGuard();

// Whether a printed line is a QML warning or error (exposed for its own test).
bool isQmlWarning(const char *category, const QString &message);
// The allow-list entry the line matches, or empty.
QString allowedQmlWarning(const QString &message);

} // namespace kivorel::test
