#pragma once

#include <exception>

namespace kivorel {

// What the HTTP core raises. They carry no message for the user: callers show
// their own texts.
class ApiException : public std::exception {
public:
    const char *what() const noexcept override = 0;
};

// Connect and receive time-outs.
class NoInternetConnectionException : public ApiException {
public:
    const char *what() const noexcept override;
};

// Status 400, a failed certificate check, connection errors and unknown failures.
class BadRequestException : public ApiException {
public:
    const char *what() const noexcept override;
};

// Status 404.
class NotFoundEndPointException : public ApiException {
public:
    const char *what() const noexcept override;
};

// Statuses 500, 502, 503 and 504.
class InternalServerErrorException : public ApiException {
public:
    const char *what() const noexcept override;
};

} // namespace kivorel
