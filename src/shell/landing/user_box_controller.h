#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_user_detail_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// The side bar's user box: watches the signed-in user's summary while the box
// lives and tells the name it shows. The box forwards the shell's session.
class UserBoxController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn WRITE setSignedIn NOTIFY sessionChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY sessionChanged)
    // Empty unless the summary is loaded and no reload runs.
    Q_PROPERTY(QString userName READ userName NOTIFY detailsChanged)
    // Signed in with a user id and a summary at hand (also while it reloads), no error.
    Q_PROPERTY(bool showsName READ showsName NOTIFY detailsChanged)

public:
    explicit UserBoxController(QObject *parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn);
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);

    QString userName() const;
    bool showsName() const;

signals:
    void sessionChanged();
    void detailsChanged();

private:
    void rewatch();

    bool m_signedIn = false;
    QString m_userId;
    state::Watch<state::AsyncValue<KivorelUserDetailModel>> m_details;
};

} // namespace kivorel
