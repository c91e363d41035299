#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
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

} // namespace kivorel::bench
