// Any bytes as a data file: the replay either indexes a prefix of sound frames
// or refuses with StoreError; it never crashes or reads outside the input.
// Each input runs twice: as given, and with every frame's checksum made right,
// so mutations reach the value decoder instead of stopping at the checksum.
#include "playback/store/task_codec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void replayChecked(const char *bytes, size_t size)
{
    try {
        const auto result = kivorel::store::replay(bytes, size);
        if (result.end > size)
            std::abort();
        for (auto it = result.index.cbegin(); it != result.index.cend(); ++it) {
            const auto &e = it.value();
            if (e.length < 8 || e.offset + e.length > result.end)
                std::abort();
        }
    } catch (const kivorel::store::StoreError &) {
    }
}

quint32 readU32(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return v;
}

void fixChecksums(char *bytes, size_t size)
{
    size_t pos = 0;
    while (size - pos >= 8) {
        const quint32 length = readU32(bytes + pos);
        if (length < 8 || length > size - pos)
            return;
        const quint32 crc = kivorel::store::crc32(bytes + pos, length - 4);
        std::memcpy(bytes + pos + length - 4, &crc, 4);
        pos += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // Exactly sized blocks, so AddressSanitizer sees any read past the end.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    replayChecked(bytes.get(), size);
    fixChecksums(bytes.get(), size);
    replayChecked(bytes.get(), size);
    return 0;
}
