#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <nlohmann/json.hpp>

#include <utility>

// The requests of the HTTP core, for a developer at a debugger. Off unless enabled:
//   QT_LOGGING_RULES="kivorel.api.diagnostics.debug=true"
Q_DECLARE_LOGGING_CATEGORY(lcApiDiagnostics)

namespace kivorel::diagnostics {

// Keys whose values never reach a diagnostics line: the token, passwords, codes, captchas.
bool isSensitiveKey(const QString &key);
// The body without "token" and with other sensitive values masked.
nlohmann::json redactBody(const nlohmann::json &body);
// The path with the values of sensitive query keys masked and "token" dropped.
QString redactPath(const QString &path);
QList<std::pair<QString, QString>> redactQuery(const QList<std::pair<QString, QString>> &query);
// Calls to such a path (its query aside) never reach a diagnostics line, nor does their
// error: a discount code is the user's own.
void keepPathUnlogged(const QString &path);
bool isUnloggedPath(const QString &path);

} // namespace kivorel::diagnostics
