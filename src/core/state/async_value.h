#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace kivorel::state {

// The text of an error value: what() for standard exceptions, a fixed text otherwise.
QString errorTextOf(const std::exception_ptr &error);

// The value of an asynchronous provider: loading, data or an error. A reload
// keeps the previous data beside the loading flag so a page may keep showing it.
template <class T>
class AsyncValue {
public:
    enum class Status { Loading, Data, Error };

    AsyncValue() = default; // loading, without previous data

    static AsyncValue loading(std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_value = std::move(previous);
        return v;
    }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_status = Status::Data;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(QString message, std::exception_ptr exception = {})
    {
        AsyncValue v;
        v.m_status = Status::Error;
        v.m_errorText = std::move(message);
        v.m_exception = std::move(exception);
        return v;
    }
    static AsyncValue error(std::exception_ptr exception) { return error(errorTextOf(exception), exception); }

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasError() const { return m_status == Status::Error; }
    // True for data, and while reloading over previous data.
    bool hasValue() const { return m_value.has_value(); }
    bool isReloading() const { return isLoading() && hasValue(); }

    const T &value() const { return *m_value; }
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    const std::optional<T> &optional() const { return m_value; }

    const QString &errorText() const { return m_errorText; }
    // The raised error, so a caller can tell the HTTP core's exceptions apart.
    const std::exception_ptr &exception() const { return m_exception; }

private:
    Status m_status = Status::Loading;
    std::optional<T> m_value;
    QString m_errorText;
    std::exception_ptr m_exception;
};

template <class T>
struct IsAsyncValue : std::false_type {
    using Data = T;
};
template <class T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {
    using Data = T;
};

} // namespace kivorel::state
