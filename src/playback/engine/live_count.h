#pragma once

#include <atomic>

namespace kivorel {

// Counts the objects of T made and not yet destroyed: a closed page must leave
// none of its players, states or renderers behind.
template <typename T>
class LiveCount {
public:
    LiveCount() { ++s_live; }
    LiveCount(const LiveCount &) { ++s_live; }
    LiveCount &operator=(const LiveCount &) = default;
    ~LiveCount() { --s_live; }
    static int liveCount() { return s_live.load(); }

private:
    static inline std::atomic<int> s_live{0};
};

} // namespace kivorel
