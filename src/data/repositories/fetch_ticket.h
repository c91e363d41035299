#pragma once

#include <cstdint>

namespace kivorel {

// Numbers the fetches of one holder so that only the newest may write its answer: a
// fetch that was superseded by a later one drops its result.
class FetchTicket {
public:
    using Id = std::uint64_t;

    Id begin() { return ++m_latest; }
    bool isCurrent(Id id) const { return id == m_latest; }
    // Makes every running fetch stale (the holder was reset).
    void invalidate() { ++m_latest; }

private:
    Id m_latest = 0;
};

} // namespace kivorel
