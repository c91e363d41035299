// The bootstrap: the configuration answer (reached over TLS at "/api.php/") carries
// the scrambled address of the password-protected archive, whose one entry names
// this service's own address through the client's placeholder word.
#include "demo_service.h"

#include <zip.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// Base64 with "-" and "_" in place of "+" and "/", padding kept. Three bytes become four
// characters; one leftover byte gives two characters and "==", two give three and "=". "A" becomes
// "QQ==".
std::string base64Url(const std::string &in)
{
    static const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    while (i + 2 < in.size()) {
        // The casts stop bytes above 127 from being sign-extended and spilling into the other
        // bits.
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {abc[v >> 18 & 63], abc[v >> 12 & 63], abc[v >> 6 & 63], abc[v & 63]};
        i += 3;
    }
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {abc[v >> 18 & 63], abc[v >> 12 & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {abc[v >> 18 & 63], abc[v >> 12 & 63], abc[v >> 6 & 63], '='};
    }
    return out;
}

// base64url, reversed, base64url again: what the client's decodeZip undoes.
std::string scramble(const std::string &address)
{
    // For "A": "QQ==" is reversed to "==QQ", which encodes to "PT1RUQ==". The inner padding ends
    // up in front, so a decoder must reverse before its second decoding.
    std::string inner = base64Url(address);
    std::reverse(inner.begin(), inner.end());
    return base64Url(inner);
}

// A one-entry archive, AES-256 with the given password, built in memory.
std::string aesArchive(const std::string &entryName, const std::string &content, const std::string &password)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw std::runtime_error("archive buffer");
    // The archive takes over one reference and drops it on close or discard; this extra one keeps
    // the buffer readable afterwards.
    zip_source_keep(buffer);
    zip_t *za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!za) {
        zip_source_free(buffer);
        throw std::runtime_error("archive open");
    }
    // The 0 means libzip neither copies nor frees the data, so `content` must stay alive until
    // `zip_close` has read it.
    zip_source_t *entry = zip_source_buffer(za, content.data(), content.size(), 0);
    const zip_int64_t index = entry ? zip_file_add(za, entryName.c_str(), entry, ZIP_FL_ENC_UTF_8) : -1;
    // The order matters: the entry needs its index before encryption can be set, and `zip_close`
    // is what compresses, encrypts and writes. A failed close leaves the archive open, hence the
    // discard below.
    if (index < 0 || zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, password.c_str()) != 0
        || zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(buffer);
        throw std::runtime_error("archive write");
    }
    std::string out;
    zip_stat_t st;
    // The finished archive is in the buffer only after the close. If it can't be examined or
    // opened, the result is an empty string.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(st.size);
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
    }
    // Gives back the reference taken by `zip_source_keep`.
    zip_source_free(buffer);
    return out;
}

} // namespace

KIVOREL_DEMO_FEATURE(bootstrap)
{
    // The trailing slash is part of the registered path. The client finds the archive address in
    // "description"; the other fields are fixed.
    service.post("api.php/", [&service](const httplib::Request &, httplib::Response &res) {
        const auto &b = service.bootstrap;
        // The port is read on each request, so it must be set in `bootstrap` before the service
        // runs.
        const std::string archive = "https://localhost:" + std::to_string(b.tlsPort) + "/bootstrap/info2.zip";
        demo::DemoService::sendJson(res, {{"url", "https://localhost/releases/15"},
                                          {"id", 15},
                                          {"tag_name", "v1.5"},
                                          {"name", "کیورل نسخه ۱.۵"},
                                          {"draft", false},
                                          {"prerelease", false},
                                          {"description", scramble(archive)},
                                          {"assets", nlohmann::json::array()},
                                          {"body", "نسخه نمایشی"}});
    });
    service.get("bootstrap/info2.zip", [&service](const httplib::Request &, httplib::Response &res) {
        static std::mutex mutex;
        static std::string cached;
        const auto &b = service.bootstrap;
        // Without a password no archive is built, and the client gets a 404.
        if (b.archivePassword.empty()) {
            demo::DemoService::sendJson(res, {{"status", false}, {"message", "no archive password set"}}, 404);
            return;
        }
        // Requests can arrive on several threads; the lock lets one build the archive while the
        // others wait for it.
        std::lock_guard lock(mutex);
        // Built on the first request and reused, so later changes to the password, host word or
        // port have no effect on it. If building throws, `cached` stays empty and the next request
        // tries again.
        if (cached.empty()) {
            const nlohmann::json entry{
                {"supportAddress", "http://" + b.hostWord + ":" + std::to_string(b.httpPort) + "/"}};
            cached = aesArchive("info2.json", entry.dump(), b.archivePassword);
        }
        res.status = 200;
        res.set_content(cached, "application/zip");
    });
}
