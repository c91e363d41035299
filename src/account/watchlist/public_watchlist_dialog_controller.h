#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// What the create form hands back: the trimmed texts and "movie" or "serie".
struct PublicWatchlistCreateResult {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString type MEMBER type)
public:
    QString title;
    QString description;
    QString type;
    friend bool operator==(const PublicWatchlistCreateResult &, const PublicWatchlistCreateResult &) = default;
};

// The information of one public list: the create form hands it back, the edit form
// (a list id given) sends it.
class PublicWatchlistDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString listId READ listId WRITE setListId NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    // "2" selects series; anything else films.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(int kindIndex READ kindIndex WRITE setKindIndex NOTIFY changed)
    Q_PROPERTY(bool editMode READ editMode NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
public:
    static QString checkFieldsText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }
    static QString serverErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit PublicWatchlistDialogController(QObject *parent = nullptr);
    ~PublicWatchlistDialogController() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    QString listId() const { return m_listId; }
    void setListId(const QString &id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString kind() const { return m_kindIndex == 1 ? QStringLiteral("2") : QStringLiteral("1"); }
    void setKind(const QString &kind);
    int kindIndex() const { return m_kindIndex; }
    void setKindIndex(int index);
    bool editMode() const { return !m_listId.isEmpty(); }
    bool submitting() const { return m_submitting; }
    QString heading() const;

    // "تایید".
    Q_INVOKABLE void submit();
    // The close button or "بیخیال": the dialog goes without a result.
    Q_INVOKABLE void close();

    QCoro::Task<void> runEdit(QString title, QString description);

signals:
    void changed();
    // The create form's result; the dialog closes.
    void created(const kivorel::account::PublicWatchlistCreateResult &result);
    // A saved edit; the dialog closes.
    void saved();
    void closed();

private:
    state::ProviderContainer *m_container;
    QString m_listId;
    QString m_title;
    QString m_description;
    int m_kindIndex = 0;
    bool m_submitting = false;
    bool m_open = true;
};

} // namespace kivorel::account
