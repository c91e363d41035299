/*
 * Issues digit captchas, draws them as PNG images and checks the typed answer. A request to
 * "captcha" replaces the current captcha and stores its picture, "captcha_image" serves stored
 * pictures by id, and `consumeCaptcha` judges an answer against the current captcha alone.
 * `s_mutex` guards the captcha, the pictures, the serial and the random engine, so whatever
 * touches them must hold it. The PNG is encoded by hand, without a compression library.
 */
#include "auth.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>

// GET "captcha?t=" answers {"image": address}; the address serves a PNG drawn for that
// captcha. The captcha issued last takes one sign-in attempt within five minutes.
namespace demo::auth {

namespace {

constexpr auto kLifetime = std::chrono::minutes(5);
constexpr int kDigits = 5;
constexpr int kWidth = 180;
constexpr int kHeight = 60;
constexpr int kScale = 5;

struct Captcha {
    std::string id;
    std::string text;
    std::chrono::steady_clock::time_point issued;
    // Set by the first check, whether the answer was right or wrong.
    bool attempted = false;
};

std::mutex s_mutex;
std::optional<Captcha> s_current;
std::deque<std::pair<std::string, std::string>> s_images; // id -> PNG, the last few
std::mt19937 s_random{std::random_device{}()};
long long s_serial = 0;

// 5 x 7 digits, one row of five bits per entry, high bit on the left.
constexpr std::array<std::array<std::uint8_t, 7>, 10> kGlyphs{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// The CRC-32 that PNG chunks carry: a table lookup per byte, starting from all ones and inverted
// at the end.
std::uint32_t crc32(const std::string &data)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Eight shifts work one byte value through the bit-reversed polynomial.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : data)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG lengths and checksums, and the closing zlib checksum, are stored with the highest byte
// first.
void putBig32(std::string &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data. `type` must
// have at least four characters.
void chunk(std::string &png, const char *type, const std::string &data)
{
    putBig32(png, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    putBig32(png, crc32(typed));
}

// RGB pixels as a PNG with stored (uncompressed) deflate blocks.
std::string encodePng(const std::vector<std::uint8_t> &rgb, int width, int height)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // PNG expects a filter byte before each row: a 180-pixel row becomes 541 bytes, and 60
        // rows make 32460.
        raw += char(0); // no filter
        raw.append(reinterpret_cast<const char *>(rgb.data()) + size_t(y) * width * 3, size_t(width) * 3);
    }
    // The two-byte zlib header; PNG wraps its deflate data in a zlib stream.
    std::string z = {char(0x78), char(0x01)};
    for (size_t at = 0; at < raw.size();) {
        // A stored block has a 16-bit length, so longer data is split. The captcha's 32460 bytes
        // fit in one block.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The flag is 1 on the last block alone, which tells the decoder where to stop.
        z += char(at + n == raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        // The length is repeated with its bits inverted, low byte first: 32460 (0x7ECC) is written
        // CC 7E, then 33 81.
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    }
    // Adler-32 over the unpacked rows, which closes the zlib stream with `b` in the high half.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, std::uint32_t(width));
    putBig32(header, std::uint32_t(height));
    // Bit depth 8 and color type 2, then the default compression and filter methods and no
    // interlacing. The braces keep the zero bytes, which would end a C string.
    header += std::string{char(8), char(2), char(0), char(0), char(0)}; // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

// The digits on a noisy dark ground with a few crossing lines; s_mutex held.
std::string draw(const std::string &text)
{
    std::vector<std::uint8_t> px(size_t(kWidth) * kHeight * 3);
    auto set = [&px](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Clips drawing to the picture, so callers need no bounds checks of their own.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return;
        auto *p = &px[(size_t(y) * kWidth + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    std::uniform_int_distribution<int> noise(10, 40);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            set(x, y, std::uint8_t(noise(s_random)), std::uint8_t(noise(s_random)), std::uint8_t(noise(s_random) + 10));
    std::uniform_int_distribution<int> bright(170, 255), jitter(-6, 6);
    const int glyphWidth = 5 * kScale, gap = 8;
    // Centers the text: five digits of 25 pixels with gaps of 8 take 157, so `left` is (180 - 165
    // + 8) / 2 = 11.
    const int left = (kWidth - int(text.size()) * (glyphWidth + gap) + gap) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        // `text` must hold digits only, since the character is used directly as an index.
        const auto &glyph = kGlyphs[size_t(text[i] - '0')];
        // A glyph is 35 pixels high, so `y0` is 12 plus the jitter, from 6 to 18, and the digit
        // stays inside the 60 rows.
        const int x0 = left + int(i) * (glyphWidth + gap), y0 = (kHeight - 7 * kScale) / 2 + jitter(s_random);
        const auto r = std::uint8_t(bright(s_random)), g = std::uint8_t(bright(s_random)),
                   b = std::uint8_t(bright(s_random));
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph[size_t(row)] & (0x10 >> col))
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            set(x0 + col * kScale + dx, y0 + row * kScale + dy, r, g, b);
    }
    std::uniform_int_distribution<int> ys(0, kHeight - 1);
    // Drawn after the digits so that the lines cross over them. Each runs from `ya` at the left
    // edge towards `yb`: with 10 and 50, x = 90 gives y = 30.
    for (int line = 0; line < 3; ++line) {
        const int ya = ys(s_random), yb = ys(s_random);
        for (int x = 0; x < kWidth; ++x)
            set(x, ya + (yb - ya) * x / kWidth, 233, 131, 8);
    }
    return encodePng(px, kWidth, kHeight);
}

} // namespace

// `Expired` also covers the cases where no captcha was issued or the current one has already been
// tried.
CaptchaCheck consumeCaptcha(const std::string &typed)
{
    std::lock_guard lock(s_mutex);
    if (!s_current || s_current->attempted || std::chrono::steady_clock::now() - s_current->issued > kLifetime)
        return CaptchaCheck::Expired;
    // Marked before the comparison, so a wrong answer uses the captcha up as well.
    s_current->attempted = true;
    return typed == s_current->text ? CaptchaCheck::Accepted : CaptchaCheck::Wrong;
}

} // namespace demo::auth

KIVOREL_DEMO_FEATURE(auth_captcha)
{
    using namespace demo::auth;
    service.get("captcha", [&service](const httplib::Request &req, httplib::Response &res) {
        std::string id, text;
        {
            std::lock_guard lock(s_mutex);
            std::uniform_int_distribution<int> digit(0, 9);
            for (int i = 0; i < kDigits; ++i)
                text += char('0' + digit(s_random));
            // The serial keeps ids unique within a run, whatever the random part is.
            id = std::to_string(++s_serial) + "-" + std::to_string(s_random() % 100000);
            // An older captcha can no longer be answered from here on, even while its picture is
            // still served.
            s_current = Captcha{id, text, std::chrono::steady_clock::now(), false};
            // `draw` uses `s_random`, so it has to run inside this locked block.
            s_images.emplace_back(id, draw(text));
            while (s_images.size() > 16)
                s_images.pop_front();
        }
        // Lets tests read the text through the control endpoint; called after `s_mutex` is
        // released.
        service.setControlValue("captcha", text);
        // Built from the Host header, so the picture's address uses the same host and port the
        // client reached.
        const std::string base = "http://" + req.get_header_value("Host") + "/";
        demo::DemoService::sendJson(res, {{"image", base + "captcha_image?id=" + id}});
    });
    service.get("captcha_image", [](const httplib::Request &req, httplib::Response &res) {
        const std::string id = req.get_param_value("id");
        std::lock_guard lock(s_mutex);
        for (const auto &[imageId, png] : s_images) {
            if (imageId == id) {
                res.set_header("Cache-Control", "no-store");
                res.set_content(png, "image/png");
                return;
            }
        }
        // Reached for an unknown id and for a picture already pushed out by 16 newer ones.
        demo::DemoService::sendJson(res, {{"status", false}, {"message", "تصویر پیدا نشد"}}, 404);
    });
}
