#pragma once

#include <QString>
#include <QStringList>

namespace kivorel::test {

// A QML warning or error printed while a test runs fails that test, unless the
// allow-list names it (each entry with its reason); so does any page that fails to
// open (the page registry's category). Installed by the tests' main().
void installQmlWarningGuard();
void removeQmlWarningGuard();

// Whether a printed line is a QML warning or error (exposed for its own test).
bool isQmlWarning(const char *category, const QString &message);
// Whether a printed line reports a page that could not be opened.
bool isPageFailure(const char *category);
// The allow-list entry the line matches, or empty.
QString allowedQmlWarning(const QString &message);

// While it lives, a page that fails to open is collected here instead of failing the
// test: for tests that open pages wrongly on purpose.
class ExpectPageFailures {
public:
    ExpectPageFailures();
    ~ExpectPageFailures();
    ExpectPageFailures(const ExpectPageFailures &) = delete;
    ExpectPageFailures &operator=(const ExpectPageFailures &) = delete;
    // The failures printed since the last take.
    QStringList take();

private:
    QStringList m_lines;
    QStringList *m_outer = nullptr;
};

} // namespace kivorel::test
