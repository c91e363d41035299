/*
 * Scans /proc/self/status for the line starting with VmRSS: and parses its number; without one it
 * returns 0.
 */
#include "bench_support.h"

#include <fstream>
#include <string>

namespace kivorel::bench {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace kivorel::bench
