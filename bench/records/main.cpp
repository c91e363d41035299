// Reading the demo service's largest title answer (its long-running series) into
// KivorelDetailModel, against nlohmann's bare parse of the same bytes, and the heap the
// record holds against the size of its JSON text.

#include "catalogue/catalogue.h"
#include "demo_service_process.h"
#include "models/kivorel_detail_model.h"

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

template <class F>
double bestOf(int rounds, int perRound, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            f();
        const double s = std::chrono::duration<double>(Clock::now() - start).count() / perRound;
        best = std::min(best, s);
    }
    return best;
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
    // Interleave the two so that neither gets a warmer machine.
    double bare = 1e300, reading = 1e300;
    for (int k = 0; k < 3; ++k) {
        bare = std::min(bare, bestOf(rounds, perRound, [&] {
                            auto j = nlohmann::json::parse(text);
                            g_sink += static_cast<long long>(j.size());
                        }));
        reading = std::min(reading, bestOf(rounds, perRound, [&] {
                               auto r = kivorel::KivorelDetailModel::fromJson(nlohmann::json::parse(text));
                               g_sink += *r.postID;
                           }));
    }

    // Heap the record holds, read the way the title fetch reads it (texts moved out of the
    // parsed answer, which is then dropped).
    const long long before = g_live.load();
    auto *record = new kivorel::KivorelDetailModel(kivorel::KivorelDetailModel::fromJson(nlohmann::json::parse(text)));
    const long long held = g_live.load() - before;
    g_sink += *record->postID;
    delete record;

    std::printf("title answer: %zu bytes, %zu seasons\n", text.size(), check.seriesOnlinePlay.size());
    std::printf("bare parse: %.1f us, reading into the record: %.1f us\n", bare * 1e6, reading * 1e6);
    std::printf("record holds %lld bytes\n", held);
    std::printf("read time vs bare parse: %.3f (goal <= 1.5)\n", reading / bare);
    std::printf("memory held vs JSON text: %.3f (goal <= 3)\n", double(held) / double(text.size()));
    return 0;
}
