#include "demo_service.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Download files under "dl/<name>?size=N": bytes made from their offset, so any
// size costs no disk, with byte ranges, an ETag and If-Range. Tests script the next
// requests through POST /__control/download_script {"drop_after"?, "ignore_range"?,
// "status"?, "no_length"?, "rate"? (bytes per second), "stall_after"? (bytes, then
// silence for "stall_ms"), "ignore_if_range"?, "times"? (default 1)}, and change every
// file at once with POST /__control/download_version {"version", "size_delta"?}.
namespace {

using i64 = long long;

struct DownloadScript {
    long long dropAfter = -1; // close the connection after this many body bytes
    bool ignoreRange = false; // 200 with the whole file
    int status = 0; // 416, or 403/404 with an HTML page
    bool noLength = false; // chunked body, no Content-Length
    long long rate = 0; // bytes per second; 0 = unlimited
    long long stallAfter = -1; // send nothing more after this many body bytes
    long long stallMs = 5000; // for this long, then drop
    bool ignoreIfRange = false; // answer the range even when the file changed
    int times = 1; // -1 = until reset
};

struct Scripts {
    std::mutex mutex;
    std::deque<DownloadScript> queue;

    DownloadScript next()
    {
        std::lock_guard lock(mutex);
        if (queue.empty())
            return {};
        DownloadScript s = queue.front();
        if (s.times > 0 && --queue.front().times == 0)
            queue.pop_front();
        return s;
    }
};

Scripts &scripts()
{
    static Scripts s;
    return s;
}

// Every file's version: another version has other bytes, another ETag and its size
// moved by sizeDelta.
struct FileVersion {
    int version = 0;
    long long sizeDelta = 0;
};
std::mutex versionMutex;
FileVersion currentVersion;

FileVersion fileVersion()
{
    std::lock_guard lock(versionMutex);
    return currentVersion;
}

inline std::uint8_t byteAt(std::uint64_t offset)
{
    std::uint64_t x = (offset >> 3) * 0x9E3779B97F4A7C15ull;
    return std::uint8_t((x >> 29) ^ (x >> 47) ^ offset);
}

void fill(char *out, std::uint64_t offset, std::size_t n, int version)
{
    const std::uint8_t mask = std::uint8_t(version * 0x5B);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = char(byteAt(offset + i) ^ mask);
}

// "bytes=A-" or "bytes=A-B"; false for anything else.
bool parseRange(const std::string &header, long long size, long long &first, long long &last)
{
    if (header.rfind("bytes=", 0) != 0)
        return false;
    const std::string spec = header.substr(6);
    const auto dash = spec.find('-');
    if (dash == std::string::npos || dash == 0 || spec.find(',') != std::string::npos)
        return false;
    try {
        first = std::stoll(spec.substr(0, dash));
        last = dash + 1 < spec.size() ? std::stoll(spec.substr(dash + 1)) : size - 1;
    } catch (...) {
        return false;
    }
    if (first < 0 || first >= size || last < first)
        return false;
    if (last >= size)
        last = size - 1;
    return true;
}

void sendHtml(httplib::Response &res, int status)
{
    res.status = status;
    res.set_content("<html><body><h1>" + std::to_string(status) + "</h1></body></html>", "text/html");
}

} // namespace

KIVOREL_DEMO_FEATURE(downloads)
{
    service.controlPost("download_script", [](const httplib::Request &req, httplib::Response &res) {
        const auto in = demo::DemoService::jsonBody(req);
        DownloadScript s;
        s.dropAfter = in.value("drop_after", -1LL);
        s.ignoreRange = in.value("ignore_range", false);
        s.status = in.value("status", 0);
        s.noLength = in.value("no_length", false);
        s.rate = in.value("rate", 0LL);
        s.stallAfter = in.value("stall_after", -1LL);
        s.stallMs = in.value("stall_ms", 5000LL);
        s.ignoreIfRange = in.value("ignore_if_range", false);
        s.times = in.value("times", 1);
        std::lock_guard lock(scripts().mutex);
        scripts().queue.push_back(s);
        demo::DemoService::sendJson(res, {{"ok", true}});
    });
    service.controlPost("download_script_reset", [](const httplib::Request &, httplib::Response &res) {
        {
            std::lock_guard lock(scripts().mutex);
            scripts().queue.clear();
        }
        {
            std::lock_guard lock(versionMutex);
            currentVersion = {};
        }
        demo::DemoService::sendJson(res, {{"ok", true}});
    });
    service.controlPost("download_version", [](const httplib::Request &req, httplib::Response &res) {
        const auto in = demo::DemoService::jsonBody(req);
        {
            std::lock_guard lock(versionMutex);
            currentVersion.version = in.value("version", 0);
            currentVersion.sizeDelta = in.value("size_delta", 0LL);
        }
        demo::DemoService::sendJson(res, {{"ok", true}});
    });

    service.getUnder("dl", [](const httplib::Request &req, httplib::Response &res) {
        // Every answer's range is this handler's own (scripts may ignore it, error pages
        // have none): the server must not cut the body a second time.
        const_cast<httplib::Request &>(req).ranges.clear();
        long long size = 1 << 20;
        try {
            if (req.has_param("size"))
                size = std::stoll(req.get_param_value("size"));
        } catch (...) {
            return sendHtml(res, 404);
        }
        const FileVersion version = fileVersion();
        size += version.sizeDelta;
        if (size <= 0)
            return sendHtml(res, 404);
        const DownloadScript script = scripts().next();
        const std::string etag = "\"v" + std::to_string(version.version) + "-" + std::to_string(size) + "\"";
        if (script.status == 416) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return;
        }
        if (script.status != 0)
            return sendHtml(res, script.status);

        long long first = 0, last = size - 1;
        const std::string range = req.get_header_value("Range");
        // A range of another version of the file is never sent: the whole file instead.
        const std::string ifRange = req.get_header_value("If-Range");
        const bool sameFile = ifRange.empty() || ifRange == etag || script.ignoreIfRange;
        res.set_header("ETag", etag);
        if (!range.empty() && !script.ignoreRange && sameFile) {
            if (!parseRange(range, size, first, last)) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
                return;
            }
            res.status = 206;
            res.set_header("Content-Range",
                           "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
        } else {
            res.status = 200;
        }
        res.set_header("Accept-Ranges", "bytes");
        const long long length = last - first + 1;
        const long long stopAt = script.dropAfter >= 0 ? std::min(length, script.dropAfter) : length;
        const long long rate = script.rate;
        const long long stallAfter = script.stallAfter;
        const long long stallMs = script.stallMs;
        const int v = version.version;
        const auto started = std::chrono::steady_clock::now();
        auto provide = [first, stopAt, length, rate, started, stallAfter, stallMs, v](std::size_t offset,
                                                                                      httplib::DataSink &sink) {
            if (i64(offset) >= stopAt)
                return i64(offset) >= length; // a scripted drop ends here
            if (stallAfter >= 0 && i64(offset) >= stallAfter) {
                // Silence on an open connection, then a drop.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stallMs);
                while (std::chrono::steady_clock::now() < until && sink.is_writable())
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return false;
            }
            constexpr std::size_t kChunk = 256 * 1024;
            std::size_t n = std::min<std::size_t>(kChunk, std::size_t(stopAt - i64(offset)));
            if (stallAfter >= 0)
                n = std::min<std::size_t>(n, std::size_t(stallAfter - i64(offset)));
            if (rate > 0) {
                n = std::min<std::size_t>(n, std::size_t(std::max<i64>(1, rate / 20)));
                const auto due = started + std::chrono::microseconds(i64(offset) * 1000000 / rate);
                std::this_thread::sleep_until(due);
            }
            thread_local std::string buffer;
            buffer.resize(n);
            fill(buffer.data(), std::uint64_t(first) + offset, n, v);
            return sink.write(buffer.data(), n);
        };
        if (script.noLength) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [provide, length](std::size_t offset, httplib::DataSink &sink) {
                                                 if (i64(offset) >= length) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return provide(offset, sink);
                                             });
        } else {
            res.set_content_provider(std::size_t(length), "application/octet-stream",
                                     [provide](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                         return provide(offset, sink);
                                     });
        }
    });
}
