#include "hostile_server.h"
#include "provider_fixture.h"

#include "json/fetch_error.h"
#include "json/json_reader.h"
#include "repositories/details/comments_provider.h"
#include "repositories/details/detail_provider.h"
#include "repositories/splash/app_init_provider.h"
#include "repositories/user/user_detail_provider.h"

using namespace kivorel;
using namespace kivorel::test;

// Every fetch that reads a document of the service gets one nested 300000 deep:
// it fails with the reader's error instead of exhausting the stack.
TEST_F(ProviderTest, DeeplyNestedAnswersFailWithTheReadersError)
{
    ApiBaseCore::setNetworkAccess(nullptr); // a real loopback server answers
    const QByteArray deep = QByteArray(300000, '[') + QByteArray(300000, ']');
    HostileServer server([&](HostileServer &s, QTcpSocket *socket, const QByteArray &) { s.answer(socket, 200, deep); });
    ASSERT_TRUE(server.listening());
    LocalStorageCore().save(LocalStorageCore::kAppUrl, server.baseUrl().toStdString());

    const auto readerError = [](const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const json::ReadError &) {
            return true;
        } catch (const json::FetchError &) {
            return true; // "Expected a map" and the like
        } catch (...) {
            return false;
        }
    };
    const struct {
        const char *name;
        std::function<std::exception_ptr()> fetch;
    } cases[] = {
        {"splash", [] { return awaitTask(kivorelSplashData()).error; }},
        {"user", [] { return awaitTask(kivorelUserDetailData()).error; }},
        {"title", [] { return awaitTask(kivorelDetailData(kFilm)).error; }},
        {"comments", [] { return awaitTask(kivorelCommentsData(kFilm, 1)).error; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::exception_ptr error = c.fetch();
        ASSERT_TRUE(error);
        EXPECT_TRUE(readerError(error));
    }
}
