/*
 * Follows one user's details for the side bar. Each real change of session or user id runs
 * rewatch(), which swaps the watch, and the name getters read from that watch.
 */
#include "shell/landing/user_box_controller.h"

#include "data/repositories/user/user_detail_provider.h"

#include <QPointer>

namespace kivorel {

UserBoxController::UserBoxController(QObject *parent) : QObject(parent) { }

void UserBoxController::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    emit sessionChanged();
    rewatch();
}

void UserBoxController::setUserId(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    emit sessionChanged();
    rewatch();
}

void UserBoxController::rewatch()
{
    state::Watch<state::AsyncValue<KivorelUserDetailModel>> next;
    // Both values are needed, and they arrive separately: signedIn with an empty id watches
    // nothing until setUserId() follows.
    if (m_signedIn && !m_userId.isEmpty()) {
        QPointer<UserBoxController> self(this);
        next = state::ProviderContainer::instance().watch(kivorelUserDetailDataProvider(m_userId), [self] {
            if (self)
                emit self->detailsChanged();
        });
    }
    // The new watch is taken before the old one ends.
    m_details = std::move(next);
    emit detailsChanged();
}

QString UserBoxController::userName() const
{
    if (!m_details)
        return {};
    const auto &details = m_details.state();
    // During a reload that keeps the old value, the name is empty while showsName() can stay true.
    return details.hasValue() && !details.isLoading() ? details.value().shownName() : QString();
}

bool UserBoxController::showsName() const
{
    return m_details && m_details.state().hasValue() && !m_details.state().hasError();
}

} // namespace kivorel
