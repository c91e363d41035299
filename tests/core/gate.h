/*
 * Lets a test decide when, in what order and how pending fetches end. A fetch takes the next
 * number, parks its coroutine in m_waiting and suspends; answer() and fail() both go through
 * resolve(), which fills in the reply and resumes the coroutine on the caller's stack.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <map>
#include <stdexcept>

namespace kivorel::test {

// Stands in for the service: every fetch waits until the test answers its
// request number (or all with 0), and resumes at once inside answer().
class Gate {
public:
    // The first fetch gets number 1, which leaves 0 free to mean all.
    int requests = 0;

    void answer(int request, const QString &text) { resolve(request, text, {}); }
    void fail(int request, const QString &message) { resolve(request, {}, message); }

    QCoro::Task<QString> fetch(QString tag)
    {
        const Reply reply = co_await Wait{this, ++requests, {}};
        // Empty text counts as success, so fail() needs a non-empty message.
        if (!reply.failure.isEmpty())
            throw std::runtime_error(reply.failure.toStdString());
        co_return tag + QLatin1Char(':') + reply.text;
    }

private:
    struct Reply {
        QString text;
        QString failure;
    };
    struct Waiting {
        std::coroutine_handle<> handle;
        // Points into the awaiter inside the suspended coroutine, so it must not be used after the
        // resume.
        Reply *reply;
    };
    struct Wait {
        Gate *gate;
        int request;
        Reply reply;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { gate->m_waiting[request] = {h, &reply}; }
        Reply await_resume() { return reply; }
    };

    void resolve(int request, const QString &text, const QString &failure)
    {
        // Entries leave m_waiting before anything resumes, since a resumed coroutine may fetch
        // again and change the map. An unknown number leaves this empty and does nothing.
        std::map<int, Waiting> due;
        if (request == 0) {
            due.swap(m_waiting);
        } else if (auto it = m_waiting.find(request); it != m_waiting.end()) {
            due.insert(*it);
            m_waiting.erase(it);
        }
        for (auto &[n, w] : due) {
            *w.reply = Reply{text, failure};
            w.handle.resume();
        }
    }

    std::map<int, Waiting> m_waiting;
};

} // namespace kivorel::test
