/*
 * Loads the user's profile through a shared notifier, copies it into an editable form and sends
 * the form back. open() runs loadInitial(), which sets m_watch; fillForm() and the reload in
 * saveProfile() depend on it, so a load must come before a save. The summary's texts read the
 * notifier's state, while the editor reads the form's members. After a save the profile is fetched
 * again and the home payload is requested anew to renew the stored token.
 */
#include "account/profile/profile_controller.h"

#include "core/json/api_answer.h"
#include "core/pages/page_registry.h"
#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/splash/app_init_provider.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

namespace {

const QString kProfileKey = QStringLiteral("1");

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

QString text(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }

// After a saved profile: the next home payload carries the renewed token. Stored only
// when there is one: an empty token would end the session without a word.
QCoro::Task<void> renewTokenFromSplash()
{
    // A failure is only logged, because the profile has already been saved by then.
    try {
        auto payload = container().future(kivorelSplashDataProvider);
        const KivorelSplashModel splash = co_await std::move(payload);
        // Checked after the wait: if the user signed out while the payload was loading, storing a
        // token now would bring the session back.
        if (!JwtTokenHelper().existJwtToken() || !splash.token || splash.token->empty())
            co_return;
        const QString token = QString::fromStdString(*splash.token);
        auto saved = JwtTokenHelper().saveNewJwtTokens(token, token);
        co_await std::move(saved);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Token renewal failed:" << QString::fromUtf8(e.what());
    }
}

} // namespace

// Index 0 is sent as "man" and any other value as "woman", the reverse of the mapping in
// fillForm().
nlohmann::json changeUserDataBody(const QString &email, const QString &firstName, const QString &lastName,
                                  const QString &displayName, int genderIndex, const QString &mobile)
{
    return {{"email", email.toStdString()},
            {"first_name", firstName.toStdString()},
            {"last_name", lastName.toStdString()},
            {"display_name", displayName.toStdString()},
            {"gender", genderIndex == 0 ? "man" : "woman"},
            {"mobile", mobile.toStdString()}};
}

ProfileController::ProfileController(QObject *parent) : QObject(parent) { }

ProfileController::~ProfileController() = default;

QString ProfileController::shownDisplayName() const
{
    // Empty until loadInitial() has set the watch. Unsaved edits do not show here, as they live
    // only in the form.
    return m_watch && m_watch.state() ? text(m_watch.state()->state().displayName) : QString();
}

QString ProfileController::shownEmail() const
{
    return m_watch && m_watch.state() ? text(m_watch.state()->state().email) : QString();
}

void ProfileController::setFirstName(const QString &v)
{
    // An unchanged value sends no signal, which keeps a field bound both ways from looping.
    if (v == m_firstName)
        return;
    m_firstName = v;
    emit formChanged();
}

void ProfileController::setLastName(const QString &v)
{
    if (v == m_lastName)
        return;
    m_lastName = v;
    emit formChanged();
}

void ProfileController::setDisplayName(const QString &v)
{
    if (v == m_displayName)
        return;
    m_displayName = v;
    emit formChanged();
}

void ProfileController::setGenderIndex(int index)
{
    // Only 0 and 1 are accepted; an index such as -1 leaves the current choice in place.
    if (index == m_genderIndex || index < 0 || index > 1)
        return;
    m_genderIndex = index;
    emit formChanged();
}

void ProfileController::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void ProfileController::fillForm()
{
    // Needs a watch with a live notifier. Every field is overwritten, so edits not yet saved are
    // replaced whenever the notifier reports a change.
    const UserProfiles &p = m_watch.state()->state();
    m_userName = text(p.userName);
    m_email = text(p.email);
    m_mobile = text(p.mobile);
    m_firstName = text(p.firstName);
    m_lastName = text(p.lastName);
    m_displayName = text(p.displayName);
    // Any text but "man", and a missing gender as well, selects index 1.
    m_genderIndex = p.gender.value_or(std::string()) == "man" ? 0 : 1;
    emit formChanged();
    emit profileChanged();
}

void ProfileController::open()
{
    // The flag is never reset, so repeated calls on one controller load only once.
    if (m_opened)
        return;
    m_opened = true;
    spawn(loadInitial(), QStringLiteral("profile"));
}

QCoro::Task<void> ProfileController::loadInitial()
{
    QPointer<ProfileController> self(this);
    setLoading(true);
    auto &c = container();
    // Must come before the watch and use the same key; otherwise the watch would pick up the entry
    // from an earlier opening.
    c.invalidate(userProfileProvider(kProfileKey));
    m_watch = c.watch(userProfileProvider(kProfileKey), [self] {
        if (self)
            self->fillForm();
    });
    // Fills the form from what the notifier holds now, without waiting for the fetch.
    fillForm();
    // This shared pointer keeps the notifier alive during the fetch, even if the controller and
    // its watch are destroyed.
    const std::shared_ptr<UserProfileNotifier> notifier = m_watch.state();
    auto fetch = notifier->fetchUserProfile();
    co_await std::move(fetch);
    if (self)
        self->setLoading(false);
}

void ProfileController::save() { spawn(saveProfile(), QStringLiteral("profile save")); }

QCoro::Task<void> ProfileController::saveProfile()
{
    QPointer<ProfileController> self(this);
    // E-mail and mobile are read-only here, so only the display name can be asked for.
    if (m_displayName.trimmed().isEmpty()) {
        SnackMixin::instance().showError(requiredText());
        co_return;
    }
    BusyOverlay::instance().show();
    // The body is built from the form before the first wait, so edits made while the request runs
    // are not part of it.
    auto request = apiPost("changeUserData", changeUserDataBody(m_email, m_firstName, m_lastName, m_displayName,
                                                                m_genderIndex, m_mobile));
    const json::MaybeAnswer answer = co_await std::move(request);
    if (!self)
        co_return;
    if (!answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    const json::Json &body = answer->body;
    const auto message = body.find("message");
    const QString messageText = message != body.end() && message->is_string()
                                    ? QString::fromStdString(message->get<std::string>())
                                    : QString();
    // A refusal the service states is shown as one; an object without a verdict is a success.
    for (const char *key : {"flag", "status"}) {
        const auto verdict = body.find(key);
        // Only a boolean false is a refusal: {"flag": false} stops here, while {"status": 200}
        // lets the save go on.
        if (verdict != body.end() && verdict->is_boolean() && !verdict->get<bool>()) {
            SnackMixin::instance().showError(messageText.isEmpty() ? SnackMixin::unexpectedErrorText() : messageText);
            co_return;
        }
    }
    BusyOverlay::instance().show();
    // Taken while the controller is known to exist; the reload may outlast it.
    const std::shared_ptr<UserProfileNotifier> notifier = m_watch.state();
    auto reload = notifier->fetchUserProfile();
    co_await std::move(reload);
    // Invalidating first makes the renewal load a new payload instead of reusing the one with the
    // earlier token. Neither step uses the controller, so both run even if the page has closed;
    // only the success message depends on it.
    container().invalidate(kivorelSplashDataProvider);
    spawn(renewTokenFromSplash(), QStringLiteral("token renewal"));
    if (self)
        SnackMixin::instance().showSuccess(messageText);
}

void ProfileController::openEditor()
{
    // Does nothing while no push handler is installed.
    if (auto &push = pages::Navigation::instance().push)
        push(QStringLiteral("/edit-userprofile"), QVariant());
}

void ProfileController::openPasswordPage()
{
    if (auto &push = pages::Navigation::instance().push)
        push(QStringLiteral("/edit-password"), QVariant());
}

} // namespace kivorel::account
