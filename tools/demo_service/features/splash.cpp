#include "demo_service.h"
#include "home_rows.h"

#include <string>

namespace {

// Fixture texts name "{base}" where this service's own address goes.
nlohmann::json withBase(const nlohmann::json &fixture, int port)
{
    std::string text = fixture.dump();
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    for (std::size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
        text.replace(at, 6, base);
    return nlohmann::json::parse(text);
}

} // namespace

// The home payload.
KIVOREL_DEMO_FEATURE(splash)
{
    service.get("splash", [&service](const httplib::Request &req, httplib::Response &res) {
        auto body = withBase(service.fixture("splash.json"), service.bootstrap.httpPort);
        demo::home::applyLayout(body, service.homeLayout,
                                "http://127.0.0.1:" + std::to_string(service.bootstrap.httpPort) + "/");
        // A signed-in caller gets its own token back, renewed.
        if (service.sessionUser(req))
            body["token"] = req.get_param_value("token");
        demo::DemoService::sendJson(res, body);
    });
}
