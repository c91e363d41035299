#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_movie_requests_response_model.h"
#include "data/models/record_list_model.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The colour of a request's status text: orange while waiting (and for any other text),
// red when refused, green when added.
QColor _getStatusColor(const QString &statusText);

// One row of the requests table. A request without a name keeps an empty name cell.
struct RequestRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString reference MEMBER reference)
    Q_PROPERTY(bool linked MEMBER linked)
    Q_PROPERTY(QString postID MEMBER postID)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(QColor statusColor MEMBER statusColor)
    Q_PROPERTY(QString answer MEMBER answer)
public:
    QString name;
    QString reference; // "لینک ارجاع" or "#"
    bool linked = false;
    QString postID;
    QString statusText;
    QColor statusColor;
    QString answer; // the staff's message, or "پیغامی نیست!"
};
RequestRow requestRow(const KivorelMovieRequestsModel &request);

// The requests page: the user's requests from kivorelMoviesRequestsDataProvider, whether a
// new one may be sent, and the reference links.
class RequestMovieController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    enum class Status { Loading, Empty, Ready };
    Q_ENUM(Status)

    explicit RequestMovieController(QObject *parent = nullptr);
    ~RequestMovieController() override;

    Status status() const { return m_status; }
    bool canSend() const { return m_canSend; }
    QString statusMessage() const { return m_statusMessage; }
    RecordListModel<RequestRow> *rows() { return &m_rows; }

    // The page's first load (its own timer).
    Q_INVOKABLE void open();
    // A tap on a row's reference: the title page when it has one.
    Q_INVOKABLE void openReference(int index);
    // After an accepted request: the list is fetched again at once.
    Q_INVOKABLE static void reload();

signals:
    void changed();

private:
    void onList();

    state::Watch<state::AsyncValue<KivorelMovieRequestsResponseModel>> m_watch;
    Status m_status = Status::Loading;
    bool m_canSend = true;
    QString m_statusMessage;
    RecordListModel<RequestRow> m_rows;
    bool m_opened = false;
};

// The new request form.
class RequestMovieDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY formChanged)
    Q_PROPERTY(QString release MEMBER m_release NOTIFY formChanged)
    Q_PROPERTY(QString imdb MEMBER m_imdb NOTIFY formChanged)
    Q_PROPERTY(int selectedTypeIndex READ selectedTypeIndex WRITE setSelectedTypeIndex NOTIFY formChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY submittingChanged)

public:
    static QString checkFieldsText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit RequestMovieDialogController(QObject *parent = nullptr);
    ~RequestMovieDialogController() override;

    int selectedTypeIndex() const { return m_selectedTypeIndex; }
    void setSelectedTypeIndex(int index);
    bool isSubmitting() const { return m_isSubmitting; }
    void setForm(const QString &title, const QString &release, const QString &imdb);

    Q_INVOKABLE void submit();
    // The dialog closed without a result: a pending answer changes nothing.
    Q_INVOKABLE void dismissed() { m_closed = true; }

    QCoro::Task<void> _submit();

signals:
    void formChanged();
    void submittingChanged();
    // The request was accepted: the dialog closes with true.
    void submitted();

private:
    QString m_title;
    QString m_release;
    QString m_imdb;
    int m_selectedTypeIndex = 1;
    bool m_isSubmitting = false;
    bool m_closed = false;
};

} // namespace kivorel::account
