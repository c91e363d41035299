/*
 * Runs a local HTTP service, optionally with a TLS twin, that answers from registered handlers,
 * fixture files and media folders. The constructor loads sessions, installs the control endpoints,
 * lets each registered feature add its own, and puts a catch-all last. A request that reaches the
 * catch-all is logged with secrets masked, then answered by a matching script if a test queued
 * one, else by its route, which may demand a session. Sessions, scripts, log and control values
 * are shared between worker threads under m_mutex; routes are looked up without it, so they must
 * be in place before run().
 */
#include "demo_service.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <thread>

namespace demo {

namespace {

constexpr size_t kWorkers = 32;
// The library listens with a queue of 5: a burst of new connections overflows it, and
// each dropped connection attempt costs its client a second. Sockets are listened
// again with a deeper queue once bound.
constexpr int kBacklog = 256;

// API paths as the client writes them: no leading "/".
std::string apiPath(const std::string &path) { return path.empty() || path[0] != '/' ? path : path.substr(1); }

const char *kSessionEnded = "نشست شما به پایان رسیده است. دوباره وارد شوید.";
const char *kMask = "***";

// Masked on every path: what a person types to prove who they are.
bool alwaysSecret(const std::string &key)
{
    // Names match exactly, case included; names that are secret on one path only are added through
    // secretKeys().
    return key == "password" || key == "new_password" || key == "re_new_password" || key == "captcha" || key == "code";
}

} // namespace

// The list is a function-local static, built on first use, so code that runs during static
// initialisation can add to it in any order. Entries added after a DemoService is constructed have
// no effect on that object.
std::vector<FeatureFn> &features()
{
    static std::vector<FeatureFn> list;
    return list;
}

DemoService::DemoService(std::string fixturesDir, std::string mediaDir, std::string clipsDir)
    : m_fixtures(std::move(fixturesDir)), m_media(std::move(mediaDir)), m_clips(std::move(clipsDir))
{
    // A missing or malformed sessions file throws out of the constructor, so the service does not
    // start without its sessions.
    const auto sessions = fixture("sessions.json");
    for (const auto &s : sessions.at("sessions"))
        m_sessions[s.at("token").get<std::string>()] = s.at("user_id").get<long long>();
    // Headers and body go out in separate writes; without this, delayed ACKs add ~40 ms.
    m_server.set_tcp_nodelay(true);
    // Each connection holds a worker for as long as it is kept alive (up to 5 s idle):
    // with few workers, one client's idle connections would stall every other client.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Setting this callback replaces the library's default, hence the explicit call to it. The
    // descriptor is kept because bind() needs it to listen again.
    m_server.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        m_listenFd = sock;
    });
    m_server.set_mount_point("/media", m_media); // answers byte ranges
    if (!m_clips.empty())
        m_server.set_mount_point("/media/clips", m_clips);
    // Media is served before any handler runs; its requests are logged once answered.
    m_server.set_logger([this](const httplib::Request &req, const httplib::Response &) {
        // Other paths are skipped here because dispatch() and getUnder() write their own entries.
        if (req.path.rfind("/media/", 0) != 0)
            return;
        std::lock_guard lock(m_mutex);
        m_log.push_back({{"method", req.method},
                         {"path", apiPath(req.path)},
                         {"target", req.target},
                         {"params", nlohmann::json::object()},
                         {"body", req.body},
                         {"range", req.get_header_value("Range")}});
    });
    installControl();
    // Features first: their control endpoints must come before the catch-all below.
    for (FeatureFn fn : features())
        fn(*this);
    // Everything else goes through one dispatcher, after the body has been read.
    auto dispatch = [this](const httplib::Request &req, httplib::Response &res) { this->dispatch(req, res); };
    m_server.Get(".*", dispatch);
    m_server.Post(".*", dispatch);
}

// Reads the file again on every call, so an edited fixture shows in the next answer. A missing
// file or bad JSON throws, which becomes a 500 answer when it happens inside a handler.
nlohmann::json DemoService::fixture(const std::string &file) const
{
    std::ifstream in(m_fixtures + "/" + file, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + file);
    return nlohmann::json::parse(in);
}

// An empty or unparsable body gives {}, but valid JSON of another kind, such as an array, is
// returned as it is, so callers that look up keys must check is_object() first.
nlohmann::json DemoService::jsonBody(const httplib::Request &req)
{
    if (req.body.empty())
        return nlohmann::json::object();
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    return body.is_discarded() ? nlohmann::json::object() : body;
}

void DemoService::sendJson(httplib::Response &res, const nlohmann::json &body, int status)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

// Token and user id must belong together. Request parameters are read first and string fields of a
// POST body override them; a numeric "user_id" in the body is ignored. Ids are compared as text,
// so for stored id 42 "42" matches and "042" does not.
std::optional<long long> DemoService::sessionUser(const httplib::Request &req) const
{
    std::string token = req.get_param_value("token");
    std::string userId = req.get_param_value("user_id");
    if (req.method == "POST") {
        const auto body = jsonBody(req);
        if (body.is_object() && body.contains("token") && body["token"].is_string())
            token = body["token"].get<std::string>();
        if (body.is_object() && body.contains("user_id") && body["user_id"].is_string())
            userId = body["user_id"].get<std::string>();
    }
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(token);
    if (token.empty() || it == m_sessions.end() || std::to_string(it->second) != userId || m_ended.count(token))
        return std::nullopt;
    return it->second;
}

// Besides opening the session, this records the token so that logEntry() masks it wherever it
// turns up as a value, whatever its key is called.
void DemoService::issueSession(const std::string &token, long long userId)
{
    std::lock_guard lock(m_mutex);
    m_sessions[token] = userId;
    m_issued.insert(token);
}

// Adds to the keys already known for the path. The path is normalised as in dispatch(), so
// "/login" and "login" share one set.
void DemoService::secretKeys(const std::string &path, std::vector<std::string> keys)
{
    std::lock_guard lock(m_mutex);
    m_secretKeys[apiPath(path)].insert(keys.begin(), keys.end());
}

// Hooks run in the order they were added, each time a test posts to /__control/reset.
void DemoService::onReset(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_resetHooks.push_back(std::move(hook));
}

void DemoService::setControlValue(const std::string &name, std::string value)
{
    std::lock_guard lock(m_mutex);
    m_controlValues[name] = std::move(value);
}

// Returns a copy made under the lock, so a later setControlValue() cannot change it in the
// caller's hands.
std::optional<std::string> DemoService::controlValue(const std::string &name) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_controlValues.find(name);
    if (it == m_controlValues.end())
        return std::nullopt;
    return it->second;
}

// The caller must hold m_mutex, as dispatch() does: this reads m_secretKeys and m_issued without
// locking.
nlohmann::json DemoService::logEntry(const httplib::Request &req, const std::string &path) const
{
    const auto extra = m_secretKeys.find(path);
    const auto secretKey = [&](const std::string &key) {
        return alwaysSecret(key) || (extra != m_secretKeys.end() && extra->second.count(key));
    };
    const auto secretValue = [&](const std::string &value) { return m_issued.count(value) > 0; };

    nlohmann::json params = nlohmann::json::object();
    for (const auto &[k, v] : req.params)
        params[k] = secretKey(k) || secretValue(v) ? std::string(kMask) : v;

    std::string target = req.target;
    const auto q = target.find('?');
    if (q != std::string::npos) {
        // Keys and values are decoded only for the comparison, so an escaped key is still
        // recognised while unmasked items keep their original spelling. For example
        // "login?password=abc&x=1" becomes "login?password=***&x=1".
        std::string rebuilt = target.substr(0, q + 1);
        std::istringstream items(target.substr(q + 1));
        std::string item;
        bool first = true;
        while (std::getline(items, item, '&')) {
            const auto eq = item.find('=');
            const std::string key = httplib::detail::decode_url(item.substr(0, eq), true);
            const std::string value = eq == std::string::npos ? std::string()
                                                              : httplib::detail::decode_url(item.substr(eq + 1), true);
            rebuilt += (first ? "" : "&")
                       + (eq != std::string::npos && (secretKey(key) || secretValue(value))
                              ? item.substr(0, eq) + "=" + kMask
                              : item);
            first = false;
        }
        target = rebuilt;
    }

    std::string body = req.body;
    auto json = nlohmann::json::parse(body, nullptr, false);
    // A body that failed to parse is not an object either, so it takes the other branch. An object
    // is written out again after masking, so the logged text can differ from the sent one in
    // spacing and key order.
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it)
            if (secretKey(it.key()) || (it.value().is_string() && secretValue(it.value().get<std::string>())))
                it.value() = kMask;
        body = json.dump();
    } else {
        // Without JSON keys to go by, issued tokens are replaced wherever they occur in the text.
        // Empty tokens are skipped because find() would match them at every turn and the loop
        // would not end.
        for (const auto &token : m_issued)
            for (auto at = body.find(token); !token.empty() && at != std::string::npos; at = body.find(token, at))
                body.replace(at, token.size(), kMask);
    }
    return {{"method", req.method}, {"path", path}, {"target", target}, {"params", params}, {"body", body}};
}

// Wraps the handler so that a Session route answers 401 before the handler sees the request.
// Registering the same method and path again replaces the earlier handler.
void DemoService::route(const std::string &method, const std::string &path, Handler handler, Access access)
{
    auto wrapped = [this, handler = std::move(handler), access](const httplib::Request &req, httplib::Response &res) {
        if (access == Access::Session && !sessionUser(req)) {
            sendJson(res, {{"status", false}, {"message", kSessionEnded}}, 401);
            return;
        }
        handler(req, res);
    };
    m_routes[{method, apiPath(path)}] = std::move(wrapped);
}

void DemoService::get(const std::string &path, Handler handler, Access access)
{
    route("GET", path, std::move(handler), access);
}

void DemoService::post(const std::string &path, Handler handler, Access access)
{
    route("POST", path, std::move(handler), access);
}

// The file is opened when a request arrives, not here, so a wrong file name shows up as a 500 on
// first use rather than at start.
void DemoService::getFixture(const std::string &path, const std::string &file, Access access)
{
    get(
        path, [this, file](const httplib::Request &, httplib::Response &res) { sendJson(res, fixture(file)); }, access);
}

void DemoService::postFixture(const std::string &path, const std::string &file, Access access)
{
    post(
        path, [this, file](const httplib::Request &, httplib::Response &res) { sendJson(res, fixture(file)); }, access);
}

// Call it from a feature function: the constructor adds the ".*" pattern right after the features,
// and patterns are tried in the order they were added, so a later endpoint would not be reached.
void DemoService::controlGet(const std::string &path, Handler handler)
{
    m_server.Get("/__control/" + path, std::move(handler));
}

void DemoService::controlPost(const std::string &path, Handler handler)
{
    m_server.Post("/__control/" + path, std::move(handler));
}

// These requests bypass dispatch(), so scripts do not apply to them and the log entry is written
// here, with the headers that matter for partial downloads. The prefix takes no leading "/" and
// becomes part of a regular expression; for prefix "files" and path "/files/a/b" the handler finds
// "a/b" in req.matches[1].
void DemoService::getUnder(const std::string &prefix, Handler handler)
{
    m_server.Get("/" + prefix + "/(.+)", [this, handler](const httplib::Request &req, httplib::Response &res) {
        {
            std::lock_guard lock(m_mutex);
            m_log.push_back({{"method", req.method},
                             {"path", apiPath(req.path)},
                             {"target", req.target},
                             {"params", nlohmann::json::object()},
                             {"body", ""},
                             {"range", req.get_header_value("Range")},
                             {"referer", req.get_header_value("Referer")},
                             {"if_range", req.get_header_value("If-Range")},
                             {"accept_encoding", req.get_header_value("Accept-Encoding")}});
        }
        // The lock is already released, so a slow handler does not hold up other requests and one
        // that calls sessionUser() can take it again.
        handler(req, res);
    });
}

// Also lifts an earlier endSession() for the same token.
void DemoService::addSession(const std::string &token, long long userId)
{
    std::lock_guard lock(m_mutex);
    m_sessions[token] = userId;
    m_ended.erase(token);
}

// The entry in m_sessions stays; the token is only listed as ended, which lets a reset bring the
// session back by clearing that list.
void DemoService::endSession(const std::string &token)
{
    std::lock_guard lock(m_mutex);
    m_ended.insert(token);
}

// Sleeps in 5 ms steps and checks m_stopping in between, so a scripted delay of many seconds does
// not hold up stop(). Zero or a negative time returns at once.
void DemoService::pause(int ms) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void DemoService::dispatch(const httplib::Request &req, httplib::Response &res)
{
    const std::string path = apiPath(req.path);
    std::optional<Script> script;
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(logEntry(req, path));
        auto it = m_scripts.find(path);
        if (it != m_scripts.end()) {
            // The first script in queue order that fits the method wins; an empty method fits both
            // GET and POST. A script without a limit therefore hides later ones for the same
            // method.
            for (auto s = it->second.begin(); s != it->second.end(); ++s) {
                if (!s->method.empty() && s->method != req.method)
                    continue;
                // Copied before the countdown, since the erase below may destroy the queued one.
                script = *s;
                // With times = 2 the script answers twice: 2 becomes 1, then 0 and it is removed.
                // The default -1, and 0 as well, never count down, so such a script stays until a
                // reset. The erase invalidates the iterator, so the loop must end here.
                if (s->times > 0 && --s->times == 0)
                    it->second.erase(s);
                break;
            }
        }
    }
    if (script) {
        // Waits without the lock, so other requests are answered during the delay. Scripts come
        // before the route and so also before its session check.
        pause(script->delayMs);
        res.status = script->status;
        res.set_content(script->body, script->contentType.c_str());
        return;
    }
    const auto route = m_routes.find({req.method, path});
    if (route == m_routes.end()) {
        sendJson(res, {{"status", false}, {"message", "مسیر پیدا نشد"}}, 404);
        return;
    }
    route->second(req, res);
}

// These endpoints sit directly on the server, so calls to them are neither logged nor open to
// scripting. They exist on the plain server only.
void DemoService::installControl()
{
    // {"path", "method"?, "status"?, "delay_ms"?, "body"? (JSON) | "text"?, "content_type"?, "times"?}
    m_server.Post("/__control/script", [this](const httplib::Request &req, httplib::Response &res) {
        const auto in = jsonBody(req);
        // For example {"path": "/x", "status": 503, "times": 1} makes the next request to x fail
        // with body {} and lets the one after it reach its route.
        Script s;
        s.method = in.value("method", std::string());
        s.status = in.value("status", 200);
        s.delayMs = in.value("delay_ms", 0);
        s.times = in.value("times", -1);
        // "text" is sent exactly as given, which allows answers that are not valid JSON; "body" is
        // serialised again. "text" wins if both are present.
        if (in.contains("text")) {
            s.body = in["text"].get<std::string>();
            s.contentType = in.value("content_type", std::string("text/plain; charset=utf-8"));
        } else {
            s.body = in.contains("body") ? in["body"].dump() : std::string("{}");
            s.contentType = in.value("content_type", std::string("application/json; charset=utf-8"));
        }
        std::lock_guard lock(m_mutex);
        m_scripts[apiPath(in.value("path", std::string()))].push_back(s);
        sendJson(res, {{"ok", true}});
    });
    m_server.Post("/__control/reset", [this](const httplib::Request &, httplib::Response &res) {
        std::vector<std::function<void()>> hooks;
        {
            std::lock_guard lock(m_mutex);
            // Sessions, issued tokens and control values are left alone; a feature that wants its
            // values reset does so in its hook.
            m_scripts.clear();
            m_log = nlohmann::json::array();
            m_ended.clear();
            hooks = m_resetHooks;
        }
        // Run from a copy and outside the lock, so a hook may call setControlValue() or other
        // methods that lock m_mutex.
        for (const auto &hook : hooks)
            hook();
        sendJson(res, {{"ok", true}});
    });
    m_server.Get("/__control/log", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        sendJson(res, m_log);
    });
    // {"token", "user_id"}: a session the service accepts from now on.
    m_server.Post("/__control/session", [this](const httplib::Request &req, httplib::Response &res) {
        const auto in = jsonBody(req);
        std::lock_guard lock(m_mutex);
        // Here "user_id" must be a number, unlike in client requests; a missing or wrongly typed
        // field throws and is answered with 500.
        m_sessions[in.at("token").get<std::string>()] = in.at("user_id").get<long long>();
        sendJson(res, {{"ok", true}});
    });
    // GET /__control/value?name=: a value a feature keeps for tests (the current captcha text).
    m_server.Get("/__control/value", [this](const httplib::Request &req, httplib::Response &res) {
        const auto value = controlValue(req.get_param_value("name"));
        if (!value) {
            sendJson(res, {{"ok", false}}, 404);
            return;
        }
        sendJson(res, {{"value", *value}});
    });
    m_server.Post("/__control/shutdown", [this](const httplib::Request &, httplib::Response &res) {
        sendJson(res, {{"ok", true}});
        // Stopping from another thread lets this handler return, so its answer can still be sent
        // while the server shuts down.
        std::thread([this] { stop(); }).detach();
    });
    m_server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        sendJson(res, {{"status", false}, {"message", "demo service: " + what}}, 500);
    });
}

// Port 0 picks any free port. Returns the port in use, or -1 on failure; listening on loopback
// keeps the service off the network.
int DemoService::bind(int port)
{
    const int bound = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                                : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0 && m_listenFd >= 0)
        ::listen(m_listenFd, kBacklog);
    return bound;
}

// Returns -1 if the certificate or key cannot be loaded or the port cannot be bound. Only the
// dispatcher is installed here, so routes and scripts are shared with the plain server while
// /media and getUnder() paths are not. Must come before run(), which starts the TLS thread only if
// m_tls exists.
int DemoService::bindTls(int port, const std::string &certPem, const std::string &keyPem)
{
    m_tls = std::make_unique<httplib::SSLServer>(certPem.c_str(), keyPem.c_str());
    if (!m_tls->is_valid())
        return -1;
    m_tls->set_tcp_nodelay(true);
    m_tls->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    m_tls->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        m_tlsListenFd = sock;
    });
    auto dispatch = [this](const httplib::Request &req, httplib::Response &res) { this->dispatch(req, res); };
    m_tls->Get(".*", dispatch);
    m_tls->Post(".*", dispatch);
    const int bound = port == 0 ? m_tls->bind_to_any_port("127.0.0.1")
                                : (m_tls->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0 && m_tlsListenFd >= 0)
        ::listen(m_tlsListenFd, kBacklog);
    return bound;
}

// Blocks until the plain server stops, so bind() must have succeeded first. The TLS server is then
// stopped as well, as the join would otherwise wait for it.
void DemoService::run()
{
    std::thread tls;
    if (m_tls)
        tls = std::thread([this] { m_tls->listen_after_bind(); });
    m_server.listen_after_bind();
    if (m_tls)
        m_tls->stop();
    if (tls.joinable())
        tls.join();
}

void DemoService::stop()
{
    // Set before the servers are stopped, so workers inside pause() wake and finish instead of
    // delaying the shutdown.
    m_stopping = true;
    m_server.stop();
    if (m_tls)
        m_tls->stop();
}

} // namespace demo
