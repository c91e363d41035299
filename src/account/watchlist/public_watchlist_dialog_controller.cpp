/*
 * Holds the fields of the dialog that creates a public list or edits its details. submit() checks
 * the trimmed texts, then either hands them on through created() without a request, or lets
 * runEdit() send them to the service. m_open and m_submitting guard the flow: a closed or busy
 * dialog takes no submit, and an answer that comes after closing changes nothing in it.
 */
#include "account/watchlist/public_watchlist_dialog_controller.h"

#include "account/watchlist/public_watchlist_controller.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/dashboard/dashboard_service.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

PublicWatchlistDialogController::PublicWatchlistDialogController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance())
{
}

PublicWatchlistDialogController::~PublicWatchlistDialogController() = default;

void PublicWatchlistDialogController::setListId(const QString &id)
{
    if (m_listId == id)
        return;
    m_listId = id;
    emit changed();
}

void PublicWatchlistDialogController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void PublicWatchlistDialogController::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    emit changed();
}

// Only "2" selects index 1; other values, an empty one included, select index 0.
void PublicWatchlistDialogController::setKind(const QString &kind) { setKindIndex(kind == QLatin1String("2") ? 1 : 0); }

void PublicWatchlistDialogController::setKindIndex(int index)
{
    // A report without an index leaves the kind.
    if (index < 0 || index > 1 || index == m_kindIndex)
        return;
    m_kindIndex = index;
    emit changed();
}

QString PublicWatchlistDialogController::heading() const
{
    return editMode() ? QStringLiteral("ویرایش اطلاعات") : QStringLiteral("ساخت لیست جدید");
}

// Emits closed() only for a dialog still open, so a call after created() or saved() does nothing.
void PublicWatchlistDialogController::close()
{
    if (!m_open)
        return;
    m_open = false;
    emit closed();
}

void PublicWatchlistDialogController::submit()
{
    if (m_submitting || !m_open)
        return;
    const QString title = m_title.trimmed();
    const QString description = m_description.trimmed();
    // Measured after trimming: "  ab " counts as two characters and is refused, "abc" passes.
    if (title.size() < 3 || description.size() < 3) {
        SnackMixin::instance().showError(checkFieldsText());
        return;
    }
    m_submitting = true;
    emit changed();
    if (!editMode()) {
        // Both flags are settled before the signals, so a slot of created() finds the dialog
        // closed and idle.
        m_submitting = false;
        m_open = false;
        emit changed();
        // The kind leaves as "movie" or "serie", the form the editor takes as its search type.
        emit created(PublicWatchlistCreateResult{title, description,
                                                 m_kindIndex == 0 ? QStringLiteral("movie") : QStringLiteral("serie")});
        return;
    }
    spawn(runEdit(title, description), QStringLiteral("public list edit"));
}

// Texts are taken by value to last through the wait. The kind and the list id go into the request
// before it, so later changes to the fields do not alter what is sent.
QCoro::Task<void> PublicWatchlistDialogController::runEdit(QString title, QString description)
{
    QPointer<PublicWatchlistDialogController> self(this);
    auto *container = m_container;
    auto &busy = BusyOverlay::instance();
    busy.show();
    std::optional<json::ApiAnswer> answer;
    bool failed = false;
    try {
        auto request = apiGet(publicListActionPath({{QStringLiteral("action"), QStringLiteral("edit")},
                                                    {QStringLiteral("name_list"), title},
                                                    {QStringLiteral("list_content"), description},
                                                    {QStringLiteral("type_list"), kind()},
                                                    {QStringLiteral("listID"), m_listId}}));
        answer = co_await std::move(request);
    } catch (...) {
        failed = true;
    }
    // A closed dialog: nothing more to show.
    if (!self || !m_open)
        co_return;
    busy.dismiss();
    // Cleared before the answer is judged, so the user can submit again after an error.
    m_submitting = false;
    emit changed();
    // No reply (a refused or too long address among others): the typed values stay.
    if (failed || !answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(serverErrorText());
        co_return;
    }
    // Done for any readable answer, before the flag is looked at, so a refused edit also brings
    // the lists up to date. The reload is not awaited and does not hold up the message.
    DashboardService::refreshUserDetailProvider(*container);
    spawn(reloadPublicLists(*container), QStringLiteral("public lists reload"));
    const auto flag = answer->body.find("flag");
    if (flag != answer->body.end() && flag->is_boolean() && flag->get<bool>()) {
        SnackMixin::instance().showSuccess(QStringLiteral("با موفقیت ذخیره شد"));
        // Closed before saved() is emitted, so a slot that calls close() does not cause closed()
        // as well.
        m_open = false;
        emit saved();
        co_return;
    }
    // A refusal leaves the dialog open with the typed values in place.
    SnackMixin::instance().showError(serverErrorText());
}

} // namespace kivorel::account
