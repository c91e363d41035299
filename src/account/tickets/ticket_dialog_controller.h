#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_department_model.h"
#include "data/repositories/tickets/department_provider.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <vector>

namespace kivorel::account {

// The new-ticket dialog: the department chooser over the service's departments and the
// sending of a ticket. The first department is chosen once the list arrives; without a
// list the ticket goes to department "0".
class TicketDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DepartmentsState departmentsState READ departmentsState NOTIFY departmentsChanged)
    Q_PROPERTY(QStringList departmentLabels READ departmentLabels NOTIFY departmentsChanged)
    Q_PROPERTY(int selectedDepartmentIndex READ selectedDepartmentIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDepartment READ selectedDepartment NOTIFY selectionChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    enum class DepartmentsState { Loading, Absent, Ready };
    Q_ENUM(DepartmentsState)

    static QString checkFieldsText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }
    static constexpr int kMinLength = 3;
    static constexpr double kMinSegment = 72;
    static constexpr double kMaxSegment = 280;

    explicit TicketDialogController(QObject *parent = nullptr);
    ~TicketDialogController() override;

    DepartmentsState departmentsState() const { return m_departmentsState; }
    QStringList departmentLabels() const { return m_labels; }
    int selectedDepartmentIndex() const { return m_selectedIndex; }
    QString selectedDepartment() const { return m_selectedDepartment; }
    bool submitting() const { return m_submitting; }

    // The dialog is up: the departments are watched (fetched once per run).
    Q_INVOKABLE void open();
    // The dialog went away; a late answer shows nothing.
    Q_INVOKABLE void close();
    // A segment of the chooser; other indexes are ignored.
    Q_INVOKABLE void chooseDepartment(int index);
    // Each segment's width for the chooser's room and the number of departments.
    Q_INVOKABLE static double segmentWidth(double available, int count);
    // "ارسال درخواست".
    Q_INVOKABLE void submit(const QString &title, const QString &description);

    QCoro::Task<void> submitTicket(QString title, QString description);

    // After a ticket was opened: every ticket list afresh, page 1 of the page's one.
    static void reloadTickets();

signals:
    void departmentsChanged();
    void selectionChanged();
    void submittingChanged();
    // A ticket was opened; the dialog closes.
    void submitted();

private:
    void syncDepartments();
    void setSubmitting(bool submitting);

    DepartmentsState m_departmentsState = DepartmentsState::Loading;
    QStringList m_labels;
    QStringList m_values;
    int m_selectedIndex = 0;
    QString m_selectedDepartment = QStringLiteral("0");
    bool m_submitting = false;
    bool m_shown = false;
    state::Watch<state::AsyncValue<std::vector<KivorelDepartmentModel>>> m_watch;
};

} // namespace kivorel::account
