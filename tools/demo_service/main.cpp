// The demo service: answers the client's API on 127.0.0.1 only.
//   kivorel_demo_service [--port N] [--fixtures DIR] [--media DIR] [--clips DIR]
//                        [--tls-cert PEM --tls-key PEM [--tls-port N]] [--home-layout rows|fixed]
// Port 0 (the default) takes a free port. The first line on stdout is the base
// address, e.g. "http://127.0.0.1:40123/"; with TLS the second line is the
// configuration host, "localhost:40124". The bootstrap archive's password comes
// from $KIVOREL_DEMO_ARCHIVE_PASSWORD.
#include "demo_service.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    int port = 0;
    int tlsPort = 0;
    std::string tlsCert;
    std::string tlsKey;
    std::string fixtures = KIVOREL_DEMO_FIXTURES;
    std::string media = KIVOREL_DEMO_MEDIA;
    std::string clips = KIVOREL_DEMO_CLIPS;
    std::string homeLayout = "rows";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port"))
            port = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--fixtures"))
            fixtures = argv[i + 1];
        else if (!std::strcmp(argv[i], "--media"))
            media = argv[i + 1];
        else if (!std::strcmp(argv[i], "--clips"))
            clips = argv[i + 1];
        else if (!std::strcmp(argv[i], "--tls-cert"))
            tlsCert = argv[i + 1];
        else if (!std::strcmp(argv[i], "--tls-key"))
            tlsKey = argv[i + 1];
        else if (!std::strcmp(argv[i], "--tls-port"))
            tlsPort = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--home-layout"))
            homeLayout = argv[i + 1];
        else {
            std::cerr << "unknown option " << argv[i] << "\n";
            return 2;
        }
    }
    try {
        demo::DemoService service(fixtures, media, clips);
        const int bound = service.bind(port);
        if (bound <= 0) {
            std::cerr << "demo service: cannot listen on 127.0.0.1:" << port << "\n";
            return 1;
        }
        service.bootstrap.httpPort = bound;
        service.homeLayout = homeLayout;
        if (const char *password = std::getenv("KIVOREL_DEMO_ARCHIVE_PASSWORD"))
            service.bootstrap.archivePassword = password;
        int boundTls = 0;
        if (!tlsCert.empty()) {
            boundTls = service.bindTls(tlsPort, tlsCert, tlsKey);
            if (boundTls <= 0) {
                std::cerr << "demo service: cannot listen with TLS on 127.0.0.1:" << tlsPort << "\n";
                return 1;
            }
            service.bootstrap.tlsPort = boundTls;
        }
        std::cout << "http://127.0.0.1:" << bound << "/" << std::endl;
        if (boundTls > 0)
            std::cout << "localhost:" << boundTls << std::endl;
        service.run();
    } catch (const std::exception &e) {
        std::cerr << "demo service: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
