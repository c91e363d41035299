/*
 * Checks SplashServices::decodeZip, which turns a scrambled text back into an address. The outer
 * base64url layer is decoded, its text reversed, and the result decoded once more. Valid addresses
 * must survive the round trip through the fixture's scramble(), and a fault in either layer must
 * throw BootstrapError.
 */
#include "bootstrap_fixtures.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "shell/bootstrap/splash_services.h"

#include <gtest/gtest.h>

using kivorel::BootstrapError;
using kivorel::SplashServices;

TEST(DecodeZip, RoundTripsAddresses)
{
    // The last three addresses are one, two and three bytes long, which covers each base64 padding
    // length; the one before them has letters outside ASCII.
    for (const QString &address : {QStringLiteral("https://files.example.test/boot/info2.zip"),
                                   QStringLiteral("http://127.0.0.1:8080/a?b=c&d=e"),
                                   QStringLiteral("https://example.test/\u0641\u0627\u06CC\u0644.zip"),
                                   QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(SplashServices::decodeZip(kivorel::test::scramble(address)), address);
    }
}

TEST(DecodeZip, EmptyTextGivesEmptyAddress) { EXPECT_EQ(SplashServices::decodeZip(QString()), QString()); }

TEST(DecodeZip, MalformedInputThrows)
{
    // Builds the outer layer only, so that a case can put broken content inside a well-formed one.
    const auto b64 = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
    };
    const struct {
        const char *name;
        QString input;
    } cases[] = {
        {"outside the alphabet", QStringLiteral("%%%%")},
        {"standard alphabet", QStringLiteral("ab+/")},
        {"not ascii", QStringLiteral("\u0622\u062F\u0631\u0633")},
        {"outer bytes not utf-8", b64(QByteArray("\xff\xfe\xfd", 3))},
        {"inner not base64url", b64("*not-base64*")},
        {"inner bytes not utf-8", b64("=4__")}, // reversed: "__4=", the bytes ff fe
        {"truncated", QStringLiteral("YWJj=")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(SplashServices::decodeZip(c.input), BootstrapError);
    }
}
