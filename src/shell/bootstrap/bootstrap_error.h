#pragma once

#include <QString>

#include <stdexcept>

namespace kivorel {

// A failed step of the service-address discovery. The splash screen shows the
// no-connection page for it and prints what().
class BootstrapError : public std::runtime_error {
public:
    explicit BootstrapError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromUtf8(what()); }
};

// A value of the wrong JSON kind in the configuration answer; the whole reading fails.
class ConfigTypeError : public BootstrapError {
public:
    using BootstrapError::BootstrapError;
};

} // namespace kivorel
