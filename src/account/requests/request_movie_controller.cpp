/*
 * Shows the user's title requests as table rows and sends new ones from a form. open() subscribes
 * to kivorelMoviesRequestsDataProvider, and onList() turns each state of it into a status, a send
 * permission and rows. The form's submit() checks its input, sends it through
 * requestResponseServiceProvider and maps the reply to a snack message. An accepted request calls
 * the static reload(), so the form needs no pointer to the page. The form also shares the
 * process-wide BusyOverlay, which it must take down for each submission that put it up.
 */
#include "account/requests/request_movie_controller.h"

#include "account/requests/request_movie_services.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/requests/movies_requests_provider.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

namespace {
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }
// A missing string becomes an empty QString, so callers need only one isEmpty() test for both
// cases.
QString text(const std::optional<std::string> &t) { return t ? QString::fromStdString(*t) : QString(); }
} // namespace

QColor _getStatusColor(const QString &statusText)
{
    // The match is exact: a text with an extra space falls through to orange.
    if (statusText == QStringLiteral("رد شد"))
        return QColor::fromRgba(0xFFE7232B);
    if (statusText == QStringLiteral("قرار داده شد"))
        return QColor::fromRgba(0xFF25AC2C);
    return QColor::fromRgba(0xFFE98308);
}

RequestRow requestRow(const KivorelMovieRequestsModel &request)
{
    RequestRow row;
    row.name = text(request.name);
    row.postID = text(request.postID);
    // A missing and an empty post ID both make the row unlinked, which shows "#".
    row.linked = !row.postID.isEmpty();
    row.reference = row.linked ? QStringLiteral("لینک ارجاع") : QStringLiteral("#");
    row.statusText = text(request.statusText);
    row.statusColor = _getStatusColor(row.statusText);
    row.answer = text(request.message);
    if (row.answer.isEmpty())
        row.answer = QStringLiteral("پیغامی نیست!");
    return row;
}

RequestMovieController::RequestMovieController(QObject *parent) : QObject(parent) { }

RequestMovieController::~RequestMovieController() = default;

void RequestMovieController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    // The callback holds a QPointer, not a bare this, so a call after the controller's destruction
    // does nothing.
    QPointer<RequestMovieController> self(this);
    m_watch = container().watch(kivorelMoviesRequestsDataProvider, [self] {
        if (self)
            self->onList();
    });
    // Handles the present state at once instead of waiting for the next change.
    onList();
}

void RequestMovieController::onList()
{
    const auto &value = m_watch.state();
    // The error is tested first, so it wins over a value held beside it. A failed list looks like
    // an empty one and still lets the user send a request.
    if (value.hasError()) {
        qDebug().noquote() << "Title requests failed:" << value.errorText();
        m_rows.clear();
        m_status = Status::Empty;
        m_canSend = true;
        m_statusMessage.clear();
        emit changed();
        return;
    }
    // Only the status and the permission change here; the rows and the status message stay as the
    // last result left them.
    if (!value.hasValue()) {
        m_status = Status::Loading;
        m_canSend = true;
        emit changed();
        return;
    }
    const KivorelMovieRequestsResponseModel &list = value.value();
    m_canSend = list.status;
    // The server's message is kept only when it refuses new requests; the rows below are filled
    // either way.
    m_statusMessage = !list.status ? text(list.message) : QString();
    std::vector<RequestRow> rows;
    rows.reserve(list.items.size());
    for (const auto &item : list.items)
        rows.push_back(requestRow(item));
    m_rows.clear();
    m_rows.append(std::move(rows));
    m_status = list.items.empty() ? Status::Empty : Status::Ready;
    emit changed();
}

void RequestMovieController::openReference(int index)
{
    const auto &value = m_watch.state();
    // Rows are built in the order of the provider's items, so a row index is also an item index.
    // Without a value, as after a failure, a tap does nothing.
    if (!value.hasValue() || index < 0 || index >= int(value.value().items.size()))
        return;
    const QString postId = text(value.value().items[std::size_t(index)].postID);
    if (postId.isEmpty())
        return;
    container()
        .read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("/detail"),
                                      {{QStringLiteral("postID"), postId},
                                       {QStringLiteral("isLoggedIn"), JwtTokenHelper().existJwtToken()}}),
                    false);
}

void RequestMovieController::reload()
{
    auto &c = container();
    // Invalidating drops the old list, and the read that follows asks for the new one without
    // waiting for a viewer.
    c.invalidate(kivorelMoviesRequestsDataProvider);
    c.read(kivorelMoviesRequestsDataProvider);
}

RequestMovieDialogController::RequestMovieDialogController(QObject *parent) : QObject(parent) { }

RequestMovieDialogController::~RequestMovieDialogController()
{
    // A coroutine that resumes after this object is gone, or after dismissed(), returns before its
    // own dismiss(), so a pending submission's overlay is ended here.
    if (m_isSubmitting)
        BusyOverlay::instance().dismiss();
}

void RequestMovieDialogController::setSelectedTypeIndex(int index)
{
    // The index is 0 or 1, which _submit() sends as "1" or "2".
    if (index < 0 || index > 1 || index == m_selectedTypeIndex)
        return;
    m_selectedTypeIndex = index;
    emit formChanged();
}

void RequestMovieDialogController::setForm(const QString &title, const QString &release, const QString &imdb)
{
    m_title = title;
    m_release = release;
    m_imdb = imdb;
    emit formChanged();
}

void RequestMovieDialogController::submit()
{
    // _submit() sets this flag before its first co_await, so a second tap during a pending request
    // is dropped.
    if (m_isSubmitting)
        return;
    spawn(_submit(), QStringLiteral("title request"));
}

QCoro::Task<void> RequestMovieDialogController::_submit()
{
    const QString title = m_title.trimmed();
    const QString release = m_release.trimmed();
    // Lengths count after trimming: a title of " ab " has 2 characters and is refused. The check
    // comes before the flag and the overlay are set, so this exit has nothing to undo.
    if (title.size() < 3 || release.size() < 2) {
        SnackMixin::instance().showError(checkFieldsText());
        co_return;
    }
    QPointer<RequestMovieDialogController> self(this);
    m_isSubmitting = true;
    emit submittingChanged();
    BusyOverlay::instance().show();
    const auto services = container().read(requestResponseServiceProvider);
    std::optional<KivorelRequestMovieModel> answer;
    try {
        auto send = services->sendRequest(m_imdb.trimmed(), release, title,
                                          m_selectedTypeIndex == 0 ? QStringLiteral("1") : QStringLiteral("2"));
        // A failure leaves answer empty and goes on, so the overlay and the flag are reset on one
        // common path.
        answer = co_await std::move(send);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Title request failed:" << QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << "Title request failed";
    }
    // The form may have been destroyed during the wait, so self is tested before members are
    // touched.
    if (!self || self->m_closed)
        co_return;
    BusyOverlay::instance().dismiss();
    m_isSubmitting = false;
    emit submittingChanged();
    // No answer, a status other than 200 or an unreadable reply.
    if (!answer || (!answer->flag && !answer->message)) {
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    // A flag of false refreshes the user details too; only a missing flag skips it.
    if (answer->flag)
        DashboardService::refreshUserDetailProvider();
    if (answer->flag.value_or(false)) {
        SnackMixin::instance().showSuccess(text(answer->message));
        RequestMovieController::reload();
        // submitted() comes last because its receiver may destroy the form; no member is used
        // after it.
        m_closed = true;
        emit submitted();
        co_return;
    }
    // Reached with a false flag, or with a message and no flag.
    SnackMixin::instance().showError(answer->message ? text(answer->message) : checkFieldsText());
}

} // namespace kivorel::account
