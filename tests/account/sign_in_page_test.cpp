// The sign-in page in a window against the demo service, driven with the pointer and
// keys: the check before the captcha dialog, the main Enter key against the keypad's,
// the fields kept across tabs, the tab and gender remembered, the sign-up form sent
// as typed, and the captcha dialog's box when its picture cannot be loaded.
#include "hostile_server.h"
#include "net_fixture.h"
#include "peak_memory.h"

#include "account/signin/sign_in_providers.h"
#include "core/state/provider_container.h"
#include "core/style/style_constants.h"
#include "core/ui/snack_mixin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Drives the sign-in page in a QQuickView with QTest clicks and keys, finding its items by object
// name. The fixture puts the shared tab and gender choices back to zero, clears the snack bars and
// loads a fresh page before each of its tests, because those outlive a view. A test acts through
// the helpers, then reads item properties, the snack bar's text or the demo service's request log.
// The last test needs no service: it loads a small QML file around the shared toggle. The plugin
// imports make the QML modules loadable from qrc:/ in this binary.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)

using namespace kivorel;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

class SignInPage : public test::NetTest {
protected:
    void SetUp() override
    {
        test::NetTest::SetUp();
        StyleConstants::loadFonts();
        auto &c = state::ProviderContainer::instance();
        // The container is one instance for the whole process, so a tab or gender chosen by one
        // test would otherwise open the next test's page.
        c.read(account::initialSignProvider)->set(0);
        c.read(account::selectedGenderProvider)->set(0);
        // Dismissing one bar can bring up another that was waiting, so this loops until none is
        // visible.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        openPage();
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, so no QML is alive while that runs.
        view.reset();
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        test::NetTest::TearDown();
    }

    // Builds a new engine and page each time, so nothing held in QML survives a call. A failed
    // ASSERT here returns from this function alone: within SetUp it keeps the test body from
    // running, but a body that calls openPage itself carries on.
    void openPage()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1366, 768);
        view->setSource(QUrl(QStringLiteral("qrc:/Kivorel/Account/signin/qml/SignInUpPage.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The entrance has faded the fields in.
        test::spin(500ms);
    }

    QQuickItem *item(const char *name) const { return test::findItem(view->contentItem(), QLatin1String(name)); }
    QPoint centreOf(QQuickItem *i) const { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }
    void click(QQuickItem *i) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(i)); }
    // Focuses a field by a click and types into it.
    void type(const char *field, const QString &text)
    {
        // The inner input has the same object name in the fields, so it is looked up inside the
        // named field and not in the whole window.
        auto *input = test::findItem(item(field), QStringLiteral("singleLineInput"));
        ASSERT_NE(input, nullptr) << field;
        click(input);
        // Key events go to the window and reach whichever item has focus, so typing before the
        // click has taken effect would land elsewhere. Text already in the field is not cleared.
        // An empty string therefore just moves the focus, and characters outside Latin-1 cannot be
        // typed this way.
        ASSERT_TRUE(test::waitUntil([input] { return input->hasActiveFocus(); }, 2s));
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    QString fieldText(const char *field) const
    {
        return test::findItem(item(field), QStringLiteral("singleLineInput"))->property("text").toString();
    }
    bool dialogShown() const
    {
        // The box may not exist before the dialog is first opened, and a missing one counts as not
        // shown.
        auto *box = item("captchaBox");
        return box && box->isVisible();
    }
    void chooseTab(int index)
    {
        click(test::findItem(item("signTabs"), QStringLiteral("segment%1").arg(index)));
        // The page lays the other tab out on its next frame.
        test::spin(300ms);
    }
    QString title() const { return item("signTitle")->property("text").toString(); }

    std::unique_ptr<QQuickView> view;
};

TEST_F(SignInPage, AnEmptyFieldOpensNoDialogAndAUserNameOfSpacesPasses)
{
    type("userNameField", QStringLiteral("sara.m"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Read without waiting: the check of the fields has to raise its bar while the key press is
    // handled.
    EXPECT_EQ(SnackMixin::instance().text(), "فیلد های خواسته شده را مجدد بررسی نمایید");
    // An absence can't be waited for, so the dialog gets 200 ms in which it could have appeared.
    test::spin(200ms);
    EXPECT_FALSE(dialogShown());

    // The first bar has to go, or the last check of this test would see it and not the result of
    // the second Enter.
    SnackMixin::instance().dismissCurrent();
    auto *name = test::findItem(item("userNameField"), QStringLiteral("singleLineInput"));
    // Typing adds to what the field holds, so "sara.m" is removed first to leave a name of three
    // spaces and nothing else.
    name->setProperty("text", QString());
    type("userNameField", QStringLiteral("   "));
    type("passwordField", QStringLiteral("pw"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return dialogShown(); }, 3s));
    EXPECT_FALSE(SnackMixin::instance().isVisible());
}

TEST_F(SignInPage, TheKeypadEnterDoesNotSendAndTheMainEnterDoes)
{
    type("userNameField", QStringLiteral("sara.m"));
    type("passwordField", QStringLiteral("demo-pass-2026"));
    // Both fields are filled, so the check would pass and the key is the one thing that can hold
    // the dialog back. Qt gives the keypad's key as Key_Enter and the main one as Key_Return.
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    test::spin(300ms);
    EXPECT_FALSE(dialogShown());
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return dialogShown(); }, 3s));
    // The dialog loads its captcha at once.
    ASSERT_TRUE(test::waitUntil([this] { return item("captchaImage")->property("status").toInt() == 1; }, 10s));
    // Closing it leaves the page as it was, nothing stored.
    click(item("captchaCancel"));
    ASSERT_TRUE(test::waitUntil([this] { return !dialogShown(); }, 3s));
    EXPECT_EQ(fieldText("userNameField"), "sara.m");
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

TEST_F(SignInPage, ATabSwitchKeepsTheFieldsAndTheTabIsRememberedForTheNextPage)
{
    type("userNameField", QStringLiteral("sara.m"));
    type("passwordField", QStringLiteral("pw-kept"));
    chooseTab(1);
    // The sign-up tab shows the e-mail field and the sign-in tab hides it, which makes its
    // visibility the sign that the switch is done.
    ASSERT_TRUE(test::waitUntil([this] { return item("emailField")->isVisible(); }, 2s));
    EXPECT_EQ(title(), "ثبت نام پنل کاربری");
    EXPECT_TRUE(item("genderSelector")->isVisible());
    EXPECT_FALSE(item("signInLinks")->isVisible());
    chooseTab(0);
    ASSERT_TRUE(test::waitUntil([this] { return !item("emailField")->isVisible(); }, 2s));
    EXPECT_EQ(fieldText("userNameField"), "sara.m");
    EXPECT_EQ(fieldText("passwordField"), "pw-kept");

    chooseTab(1);
    // Destroying the view also destroys its engine, so the tab the next page opens on must come
    // from state kept outside the page.
    view.reset();
    openPage();
    EXPECT_EQ(title(), "ثبت نام پنل کاربری");
    EXPECT_TRUE(item("emailField")->isVisible());
}

TEST_F(SignInPage, SignUpSendsTheFormAsTypedWithTheChosenGender)
{
    chooseTab(1);
    ASSERT_TRUE(test::waitUntil([this] { return item("emailField")->isVisible(); }, 2s));
    // Enter sends even with every field empty; the server's refusal shows.
    type("userNameField", QString());
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return SnackMixin::instance().isVisible(); }, 10s));
    EXPECT_EQ(SnackMixin::instance().text(), "نام کاربری، ایمیل و رمز عبور را وارد کنید");
    // The wait after the second Enter looks for any visible bar, so the first refusal must be gone
    // by then.
    SnackMixin::instance().dismissCurrent();

    click(item("genderWoman"));
    type("userNameField", QStringLiteral("mina"));
    type("emailField", QStringLiteral("sara.m@kivorel.example"));
    // Four digits are no full number; they have to reach the service unchanged, with no length
    // check on the page.
    type("mobileField", QStringLiteral("0935"));
    type("passwordField", QStringLiteral("pw-mina"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return SnackMixin::instance().isVisible(); }, 10s));
    EXPECT_EQ(SnackMixin::instance().text(), "این ایمیل قبلا ثبت شده است");

    // The log holds the body as a string, so it is parsed before it is compared. Both refused
    // attempts count, which makes two.
    std::vector<Json> sent;
    for (const auto &r : requests())
        if (r["path"] == "register")
            sent.push_back(Json::parse(r["body"].get<std::string>()));
    ASSERT_EQ(sent.size(), 2u);
    // The log shows "***" even for the empty password of the first attempt, so these comparisons
    // tell nothing about the password itself. The gender is "man" because SetUp put the choice at
    // 0.
    EXPECT_EQ(sent[0], (Json{{"username", ""}, {"password", "***"}, {"email", ""}, {"mobile", ""}, {"gender", "man"}}));
    EXPECT_EQ(sent[1], (Json{{"username", "mina"},
                             {"password", "***"},
                             {"email", "sara.m@kivorel.example"},
                             {"mobile", "0935"},
                             {"gender", "woman"}}));
    // The choice is held as an index, 1 for the woman option, and stays after the refusal.
    EXPECT_EQ(state::ProviderContainer::instance().read(account::selectedGenderProvider)->state(), 1);
}

TEST_F(SignInPage, TheCaptchaBoxSaysSoWhenItsPictureCannotBeLoaded)
{
    // This answer has to serve the first captcha alone, since the refresh further down must get a
    // picture that loads.
    ASSERT_TRUE(
        demo().script("captcha", 200, {{"image", demo().baseUrl().toStdString() + "media/no-such.png"}}, 0, "GET", 1));
    type("userNameField", QStringLiteral("sara.m"));
    type("passwordField", QStringLiteral("pw"));
    click(item("submitButton"));
    ASSERT_TRUE(test::waitUntil([this] { return dialogShown(); }, 3s));
    ASSERT_TRUE(test::waitUntil([this] { return item("captchaImageFailed")->isVisible(); }, 10s));
    // Its refresh control fetches a new captcha, which shows.
    click(item("captchaRefresh"));
    // Status 1 is Image.Ready in Qt Quick.
    ASSERT_TRUE(test::waitUntil([this] { return item("captchaImage")->property("status").toInt() == 1; }, 10s));
    EXPECT_FALSE(item("captchaImageFailed")->isVisible());
    // Saving an image does not create missing directories. The result of the save is not checked,
    // so the screenshot cannot fail the test.
    QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
    view->grabWindow().save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/captcha_dialog_refreshed.png"));
}

// The captcha's picture from a hostile address: a huge one is decoded at the box's size,
// and a server that never answers fails the picture once the service's time-out passes.
TEST_F(SignInPage, TheCaptchaPictureIsBoundedInSizeAndTime)
{
    ApiOptions &o = ApiBaseCore::opts();
    // The options are shared by the process. The guard puts the copy back on every way out,
    // including the early return of a failed ASSERT.
    const ApiOptions saved = o;
    const auto restore = qScopeGuard([&] { o = saved; });
    // Two seconds keep the silent server's case short, well inside the 8 s allowed for the failure
    // to show.
    o.connectTimeout = o.receiveTimeout = 2000ms;
    QByteArray huge;
    {
        // One flat colour compresses to a small PNG, while its pixels need 8000 x 4000 x 4 bytes,
        // about 122 MiB. The inner block frees this image before memory is measured.
        QImage picture(8000, 4000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    const struct {
        const char *name;
        bool answers;
    } cases[] = {{"8000 by 4000 pixels", true}, {"a silent server", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without a call to answer() the request is left open, which is how the second case plays
        // a server that stays silent.
        test::HostileServer server([&](test::HostileServer &s, QTcpSocket *socket, const QByteArray &) {
            if (c.answers)
                s.answer(socket, 200, huge, {}, "image/png");
        });
        ASSERT_TRUE(server.listening());
        ASSERT_TRUE(
            demo().script("captcha", 200, {{"image", server.baseUrl().toStdString() + "captcha.png"}}, 0, "GET", 1));
        view.reset();
        openPage();
        // Reset once the new page is up, so the cost of building the page and the test's own large
        // image stay out of the difference taken below.
        test::resetPeakMemory();
        const qint64 before = test::peakMemoryMiB();
        type("userNameField", QStringLiteral("sara.m"));
        type("passwordField", QStringLiteral("pw"));
        click(item("submitButton"));
        ASSERT_TRUE(test::waitUntil([this] { return dialogShown(); }, 3s));
        if (c.answers) {
            // Decoding the picture takes long on a loaded machine under the sanitizers.
            ASSERT_TRUE(test::waitUntil([this] { return item("captchaImage")->property("status").toInt() == 1; }, 60s));
            const QQuickItem *box = item("captchaBox");
            const qreal ratio = view->devicePixelRatio();
            // The implicit width follows the decoded picture, in device pixels, so the box's width
            // is scaled by the pixel ratio before comparing.
            EXPECT_LE(item("captchaImage")->implicitWidth(), box->width() * ratio);
            // Decoded whole, the picture alone is 122 MiB.
            EXPECT_LT(test::peakMemoryMiB() - before, 60);
        } else {
            ASSERT_TRUE(test::waitUntil([this] { return item("captchaImageFailed")->isVisible(); }, 8s));
        }
    }
}

// The shared segmented toggle: narrowing segments with an ellipsis, and the rules
// beside the chosen segment hidden.
TEST(SegmentedToggleView, NarrowsToTheWidthAndHidesOnlyTheRulesBesideTheChoice)
{
    QTemporaryDir dir;
    QFile qml(dir.filePath(QStringLiteral("Toggle.qml")));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write(R"(import QtQuick
import Kivorel.Core
Item {
    SegmentedToggle {
        objectName: "toggle"
        labels: ["یک", "دو", "سه", "برچسبی بسیار بلند که در این بخش جا نمی شود"]
        selectedIndex: 0
        segmentWidth: 200
        availableWidth: parent.width
    }
})");
    // Closing flushes the text to disk before the view reads the file.
    qml.close();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(400, 80);
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem *toggle = test::findItem(view.contentItem(), QStringLiteral("toggle"));
    ASSERT_NE(toggle, nullptr);
    const auto segment = [&](int i) { return test::findItem(toggle, QStringLiteral("segment%1").arg(i)); };
    // A hidden rule keeps its place and is drawn in a transparent colour, so the alpha is tested
    // and not the visibility.
    const auto ruleShown = [&](int i) {
        return test::findItem(toggle, QStringLiteral("rule%1").arg(i))->property("color").value<QColor>().alpha() > 0;
    };
    // Four segments of 200 would need 800 pixels. With 400 available each gets 400 / 4 = 100.
    EXPECT_DOUBLE_EQ(segment(0)->width(), 100.0);
    EXPECT_DOUBLE_EQ(toggle->width(), 400.0);
    bool truncated = false;
    // The label is a child of the segment. Children without a "truncated" property read as false
    // and do no harm.
    for (QQuickItem *child : segment(3)->childItems())
        truncated = truncated || child->property("truncated").toBool();
    EXPECT_TRUE(truncated);

    // Rule i stands between segments i and i + 1. Segment 0 therefore touches rule 0 alone, and
    // rules 1 and 2 stay.
    EXPECT_EQ((std::vector<bool>{ruleShown(0), ruleShown(1), ruleShown(2)}), (std::vector<bool>{false, true, true}));
    // The toggle is known here just as a QQuickItem, so its QML signal is connected by its text
    // signature.
    QSignalSpy chosen(toggle, SIGNAL(chosen(int)));
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      segment(2)->mapToScene(QPointF(segment(2)->width() / 2, 20)).toPoint());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    // Segment 2 lies between rules 1 and 2, so those two go and rule 0 returns. Nothing in the
    // test's QML handles the signal, so the toggle moves its own choice.
    EXPECT_EQ((std::vector<bool>{ruleShown(0), ruleShown(1), ruleShown(2)}), (std::vector<bool>{true, false, false}));
}

} // namespace
