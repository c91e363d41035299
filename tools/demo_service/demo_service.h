#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace demo {

enum class Access { Public, Session };

// The demo service: API paths (written without the leading "/", as the client
// does) answered by handlers or fixture files, a session check, scripted answers
// and a request log for tests. Control endpoints live under "/__control/".
class DemoService {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    // `clipsDir`: the generated clips and captions, served under "media/clips/".
    DemoService(std::string fixturesDir, std::string mediaDir, std::string clipsDir = {});

    // Endpoint registration, used by the feature files.
    void get(const std::string &path, Handler handler, Access access = Access::Public);
    void post(const std::string &path, Handler handler, Access access = Access::Public);
    // Answers with fixtures/<file> as it is.
    void getFixture(const std::string &path, const std::string &file, Access access = Access::Public);
    void postFixture(const std::string &path, const std::string &file, Access access = Access::Public);

    // Control endpoints of a feature, under "/__control/" (path without it); tests only.
    void controlGet(const std::string &path, Handler handler);
    void controlPost(const std::string &path, Handler handler);
    // GET of every path under "/<prefix>/" (the rest of the path is req.matches[1]),
    // answered before the API dispatcher; logged with its "Range" and "Referer".
    void getUnder(const std::string &prefix, Handler handler);
    // A session endpoints needing one accept from now on (a sign-in's fresh token).
    void addSession(const std::string &token, long long userId);
    // Refuses the token from now on, as after a password change; a reset accepts it again.
    void endSession(const std::string &token);

    // A fixture file parsed; throws when it is missing or not JSON.
    nlohmann::json fixture(const std::string &file) const;
    // The user id of the request's session, or nothing. The token and "user_id"
    // are read from the query or, for POST, from the JSON body.
    std::optional<long long> sessionUser(const httplib::Request &req) const;
    // A token the service issued at a sign-in: accepted as a session from now on and
    // masked wherever it appears in the request log.
    void issueSession(const std::string &token, long long userId);
    // Keys of a path whose values the request log masks (query and JSON body), besides
    // the passwords and captchas masked on every path.
    void secretKeys(const std::string &path, std::vector<std::string> keys);
    // Runs at every /__control/reset: features forget their per-user state there.
    void onReset(std::function<void()> hook);

    // A value for tests that the control endpoint GET /__control/value?name= answers
    // (e.g. the current captcha text), never written to the request log.
    void setControlValue(const std::string &name, std::string value);
    std::optional<std::string> controlValue(const std::string &name) const;
    // Reads a request's JSON body; an empty body is an empty object.
    static nlohmann::json jsonBody(const httplib::Request &req);
    static void sendJson(httplib::Response &res, const nlohmann::json &body, int status = 200);

    // Binds 127.0.0.1:port (0 = a free port); returns the port or -1.
    int bind(int port);
    // Serves the same API over TLS too (the bootstrap's configuration host), without
    // the control endpoints. Returns the port or -1.
    int bindTls(int port, const std::string &certPem, const std::string &keyPem);

    // What the bootstrap feature answers with; set before run().
    struct Bootstrap {
        int httpPort = 0;
        int tlsPort = 0;
        std::string archivePassword; // empty: no archive
        std::string hostWord = "kivorel-demo-host"; // the client's placeholder word
    };
    Bootstrap bootstrap;
    // The home rows of "splash": "rows" (server-defined) or "fixed" (the older layout).
    std::string homeLayout = "rows";
    void run();
    void stop();

private:
    struct Script {
        std::string method; // empty = any
        int status = 200;
        int delayMs = 0;
        std::string body;
        std::string contentType = "application/json";
        int times = -1; // -1 = until reset
    };

    void route(const std::string &method, const std::string &path, Handler handler, Access access);
    void dispatch(const httplib::Request &req, httplib::Response &res);
    void installControl();
    void pause(int ms) const;
    // The request as the log keeps it: secrets masked.
    nlohmann::json logEntry(const httplib::Request &req, const std::string &path) const;

    std::string m_fixtures;
    std::string m_media;
    std::string m_clips;
    httplib::Server m_server;
    std::unique_ptr<httplib::SSLServer> m_tls;
    int m_listenFd = -1;
    int m_tlsListenFd = -1;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<Script>> m_scripts; // by path
    nlohmann::json m_log = nlohmann::json::array();
    std::map<std::string, long long> m_sessions; // token -> user id
    std::set<std::string> m_issued; // tokens of sign-ins, masked in the log
    std::set<std::string> m_ended; // tokens refused until a reset
    std::map<std::string, std::set<std::string>> m_secretKeys; // path -> keys
    std::map<std::string, std::string> m_controlValues;
    std::map<std::pair<std::string, std::string>, Handler> m_routes; // (method, path)
    std::vector<std::function<void()>> m_resetHooks;
};

// Feature files register their endpoints at start-up:
//     KIVOREL_DEMO_FEATURE(faq) { service.getFixture("faq", "faq.json"); }
using FeatureFn = void (*)(DemoService &);
std::vector<FeatureFn> &features();
struct FeatureRegistrar {
    explicit FeatureRegistrar(FeatureFn fn) { features().push_back(fn); }
};

} // namespace demo

#define KIVOREL_DEMO_FEATURE(name)                                                                                     \
    static void demoFeature_##name(demo::DemoService &service);                                                        \
    static const demo::FeatureRegistrar demoFeatureRegistrar_##name(&demoFeature_##name);                              \
    static void demoFeature_##name(demo::DemoService &service)
