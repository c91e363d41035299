#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kivorel::bench {

// Resident memory of this process in KiB, from /proc.
long residentKiB();

// The figure line every benchmark prints last.
inline void printFigure(const char *name, double value, double limit, const char *relation = "<=")
{
    std::printf("%s: %.3f (goal %s %.3f)\n", name, value, relation, limit);
    std::fflush(stdout);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One side of a figure: "NAME median M UNIT (min A, max B, N runs)".
inline std::string side(const char *name, const std::vector<double> &runs, const char *unit)
{
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    char text[256];
    std::snprintf(text, sizeof text, "%s median %.1f %s (min %.1f, max %.1f, %zu runs)", name, median(runs), unit,
                  runs.empty() ? 0.0 : *low, runs.empty() ? 0.0 : *high, runs.size());
    return text;
}

// The line above a figure: how far its runs spread, so a slow run on a loaded machine
// shows instead of deciding the figure.
inline void printSpread(const char *figure, const std::string &measured, const std::string &baseline = {})
{
    std::printf("spread of %s: %s%s%s\n", figure, measured.c_str(), baseline.empty() ? "" : "; ", baseline.c_str());
    std::fflush(stdout);
}

} // namespace kivorel::bench
