#pragma once

#include "core/state/provider.h"
#include "data/repositories/profile/user_profile_provider.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// The profile summary and the profile editor: the profile of userProfileProvider("1"),
// fetched afresh at every opening, and the editor's form. The form is filled when a
// profile arrives, so edits survive any redraw of the page.
class ProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The profile as fetched (the summary's lines).
    Q_PROPERTY(QString shownDisplayName READ shownDisplayName NOTIFY profileChanged)
    Q_PROPERTY(QString shownEmail READ shownEmail NOTIFY profileChanged)
    // The form.
    Q_PROPERTY(QString userName READ userName NOTIFY formChanged)
    Q_PROPERTY(QString email READ email NOTIFY formChanged)
    Q_PROPERTY(QString mobile READ mobile NOTIFY formChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY formChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY formChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY formChanged)
    Q_PROPERTY(int genderIndex READ genderIndex WRITE setGenderIndex NOTIFY formChanged)

public:
    static QString requiredText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit ProfileController(QObject *parent = nullptr);
    ~ProfileController() override;

    bool loading() const { return m_loading; }
    QString shownDisplayName() const;
    QString shownEmail() const;
    QString userName() const { return m_userName; }
    QString email() const { return m_email; }
    QString mobile() const { return m_mobile; }
    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString displayName() const { return m_displayName; }
    int genderIndex() const { return m_genderIndex; }
    void setFirstName(const QString &v);
    void setLastName(const QString &v);
    void setDisplayName(const QString &v);
    void setGenderIndex(int index);

    // The page's first load (its own timer).
    Q_INVOKABLE void open();
    // "ذخیره".
    Q_INVOKABLE void save();
    // The summary's options: named routes of the window's stack.
    Q_INVOKABLE void openEditor();
    Q_INVOKABLE void openPasswordPage();

    QCoro::Task<void> loadInitial();
    QCoro::Task<void> saveProfile();

signals:
    void loadingChanged();
    void profileChanged();
    void formChanged();

private:
    void setLoading(bool on);
    void fillForm();

    state::Watch<std::shared_ptr<UserProfileNotifier>> m_watch;
    bool m_opened = false;
    bool m_loading = false;
    QString m_userName, m_email, m_mobile, m_firstName, m_lastName, m_displayName;
    int m_genderIndex = 1;
};

// The body of "changeUserData" for a form.
nlohmann::json changeUserDataBody(const QString &email, const QString &firstName, const QString &lastName,
                                  const QString &displayName, int genderIndex, const QString &mobile);

} // namespace kivorel::account
