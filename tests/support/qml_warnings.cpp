#include "qml_warnings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>
#include <utility>

namespace kivorel::test {

namespace {

// Lines a test expects, each with why. A line matches when it contains the text.
const std::vector<std::pair<const char *, const char *>> kAllowed = {
    {"media/no-such.png - server replied: Not Found",
     "the captcha test's picture address that does not exist on purpose; the image prints its own failure"},
};

QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed{false};

void guard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previous)
        g_previous(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !isQmlWarning(context.category, message))
        return;
    if (!allowedQmlWarning(message).isEmpty())
        return;
    if (::testing::UnitTest::GetInstance()->current_test_info() || ::testing::UnitTest::GetInstance()->current_test_suite())
        ADD_FAILURE() << "QML warning while the test ran: " << message.toStdString();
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

QString allowedQmlWarning(const QString &message)
{
    for (const auto &[text, reason] : kAllowed)
        if (message.contains(QLatin1String(text)))
            return QString::fromUtf8(reason);
    return {};
}

void installQmlWarningGuard()
{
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
