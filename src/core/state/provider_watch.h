#pragma once

#include "state/provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kivorel {

// A page's watch of one provider or family member, by the provider's name.
// It keeps the member alive while the page lives and exposes its state so the
// page can choose its loading, empty or loaded view:
//
//     ProviderWatch { id: detail; provider: "kivorelDetailDataProvider"; argument: page.postId }
//     LoadingMixin { loading: detail.loading; empty: detail.error || detail.empty }
//
// `loading` stays true while a reload runs over previous data (`hasData` too).
class ProviderWatch : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QVariant data READ data NOTIFY stateChanged)

public:
    explicit ProviderWatch(QObject *parent = nullptr);
    ~ProviderWatch() override;

    // Tests point it at their own container; pages use the process-wide one.
    void setContainer(state::ProviderContainer *container);

    QString provider() const { return m_provider; }
    void setProvider(const QString &name);
    QVariant argument() const { return m_argument; }
    void setArgument(const QVariant &argument);

    bool loading() const { return m_snapshot.loading; }
    bool error() const { return m_snapshot.error; }
    QString errorText() const { return m_snapshot.errorText; }
    bool hasData() const { return m_snapshot.hasData; }
    bool empty() const { return m_snapshot.empty; }
    QVariant data() const { return m_snapshot.data; }

    // Fetches the watched member again.
    Q_INVOKABLE void invalidate();

    void classBegin() override;
    void componentComplete() override;

signals:
    void providerChanged();
    void argumentChanged();
    void stateChanged();

private:
    void rewatch();
    void refresh();
    void adoptData();

    state::ProviderContainer *m_container;
    QString m_provider;
    QVariant m_argument;
    bool m_complete = true;
    std::unique_ptr<state::QmlWatch> m_watch;
    state::QmlSnapshot m_snapshot;
    QPointer<QObject> m_ownedData;
};

} // namespace kivorel
