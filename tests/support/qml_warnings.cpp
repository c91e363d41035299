/*
 * Turns Qt log messages printed during a test run into test failures. Once installed, guard sits
 * in front of the earlier message handler, passes each message on to it and then judges the
 * message by type, category and text. Page failures go to the innermost live ExpectPageFailures if
 * there is one, and QML warnings are checked against the allow-list. The handler, its predecessor
 * and the current collector are file-wide state, so install and remove must pair up.
 */
#include "qml_warnings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

namespace kivorel::test {

namespace {

// Lines a test expects, each with why. A line matches when it contains the text.
const std::vector<std::pair<const char *, const char *>> kAllowed = {
    {"media/no-such.png - server replied: Not Found",
     "the captcha test's picture address that does not exist on purpose; the image prints its own failure"},
};

QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed{false};
QStringList *g_expectedPageFailures = nullptr;

void guard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Forwarded before any filtering, so tolerated and collected lines still show in the output.
    if (g_previous)
        g_previous(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const bool page = isPageFailure(context.category);
    if (page && g_expectedPageFailures) {
        g_expectedPageFailures->append(message);
        return;
    }
    if (!page && (!isQmlWarning(context.category, message) || !allowedQmlWarning(message).isEmpty()))
        return;
    // The suite check also covers suite set-up and tear-down, when no single test is current.
    // Outside both, the line is printed but fails nothing.
    if (::testing::UnitTest::GetInstance()->current_test_info()
        || ::testing::UnitTest::GetInstance()->current_test_suite())
        ADD_FAILURE() << (page ? "A page failed to open while the test ran: " : "QML warning while the test ran: ")
                      << message.toStdString();
}

} // namespace

bool isQmlWarning(const char *category, const QString &message)
{
    const QByteArray cat(category ? category : "");
    if (cat == "qml" || cat == "js" || cat.startsWith("qt.qml"))
        return true;
    // The engine's own warnings name the document and line: "qrc:/…/Page.qml:12:5: …".
    static const QRegularExpression located(QStringLiteral(R"((qrc|file):/\S*\.qml(:\d+)*:? )"));
    return located.match(message).hasMatch();
}

bool isPageFailure(const char *category) { return QByteArray(category ? category : "") == "kivorel.pages"; }

QString allowedQmlWarning(const QString &message)
{
    for (const auto &[text, reason] : kAllowed)
        if (message.contains(QLatin1String(text)))
            return QString::fromUtf8(reason);
    return {};
}

ExpectPageFailures::ExpectPageFailures()
{
    // Scopes nest by remembering the outer collector, so they must end in reverse order of
    // creation.
    m_outer = g_expectedPageFailures;
    g_expectedPageFailures = &m_lines;
}

ExpectPageFailures::~ExpectPageFailures() { g_expectedPageFailures = m_outer; }

QStringList ExpectPageFailures::take() { return std::exchange(m_lines, {}); }

void installQmlWarningGuard()
{
    // A second install would store guard as its own predecessor, and the first message would then
    // recurse without end.
    if (g_installed.exchange(true))
        return;
    g_previous = qInstallMessageHandler(guard);
}

void removeQmlWarningGuard()
{
    if (!g_installed.exchange(false))
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

} // namespace kivorel::test
