// Reading the demo service's largest title answer (its long-running series) into
// KivorelDetailModel, against nlohmann's bare parse of the same bytes, and the heap the
// record holds against the size of its JSON text.

#include "bench_support.h"
#include "catalogue/catalogue.h"
#include "data/models/kivorel_detail_model.h"
#include "demo_service_process.h"

#include <httplib.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> g_live{0};
}

void *operator new(std::size_t n)
{
    void *p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    g_live.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void operator delete(void *p) noexcept
{
    if (!p)
        return;
    g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<long long> g_sink{0};

// Seconds per call of f, one figure per round of perRound calls.
template <class F>
double perCall(int perRound, F &&f)
{
    const auto start = Clock::now();
    for (int i = 0; i < perRound; ++i)
        f();
    return std::chrono::duration<double>(Clock::now() - start).count() / perRound;
}

} // namespace

int main()
{
    std::string text;
    const auto &series = demo::catalogue::longRunningSeries();
    {
        kivorel::test::DemoServiceProcess demo;
        if (!demo.start()) {
            std::fprintf(stderr, "the demo service did not start\n");
            return 1;
        }
        httplib::Client client("127.0.0.1", demo.port());
        const auto answer = client.Get("/single?post_id=" + std::to_string(series.postId));
        if (!answer || answer->status != 200) {
            std::fprintf(stderr, "the demo service did not answer the title\n");
            return 1;
        }
        text = answer->body;
    }

    // Check once that the answer reads as the series it is.
    const auto check = kivorel::KivorelDetailModel::fromJson(nlohmann::json::parse(text));
    if (check.seriesOnlinePlay.size() != std::size_t(series.seasons)) {
        std::fprintf(stderr, "the title answer did not read as expected\n");
        return 1;
    }

    const int rounds = 15, perRound = 20;
    // Interleaved rounds, so that neither gets a warmer machine; medians are compared.
    std::vector<double> bare, reading;
    for (int k = 0; k < rounds; ++k) {
        bare.push_back(perCall(perRound,
                               [&] {
                                   auto j = nlohmann::json::parse(text);
                                   g_sink += static_cast<long long>(j.size());
                               })
                       * 1e6);
        reading.push_back(perCall(perRound,
                                  [&] {
                                      auto r = kivorel::KivorelDetailModel::fromJson(nlohmann::json::parse(text));
                                      g_sink += *r.postID;
                                  })
                          * 1e6);
    }

    // Heap the record holds, read the way the title fetch reads it (texts moved out of the
    // parsed answer, which is then dropped).
    const long long before = g_live.load();
    auto *record = new kivorel::KivorelDetailModel(kivorel::KivorelDetailModel::fromJson(nlohmann::json::parse(text)));
    const long long held = g_live.load() - before;
    g_sink += *record->postID;
    delete record;

    using kivorel::bench::median;
    std::printf("title answer: %zu bytes, %zu seasons\n", text.size(), check.seriesOnlinePlay.size());
    std::printf("record holds %lld bytes\n", held);
    kivorel::bench::printSpread("record_read_vs_bare_parse",
                                kivorel::bench::side("reading into the record", reading, "us"),
                                kivorel::bench::side("bare parse", bare, "us"));
    kivorel::bench::printFigure("record_read_vs_bare_parse", median(reading) / median(bare), 1.5);
    kivorel::bench::printFigure("record_memory_vs_json_text", double(held) / double(text.size()), 3);
    return 0;
}
