#pragma once

#include "account/plans/plan_services.h"
#include "core/state/provider.h"
#include "data/models/kivorel_plans_model.h"
#include "data/models/record_list_model.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kivorel::account {

// The cards of the plan grid, one per plan in the catalogue's order.
using PlansModel = RecordListModel<PlanCard>;

// The plans page: the catalogue of kivorelPlansDataProvider as a header message and a
// grid of cards; a card's buy button opens the checkout of its plan.
class BuyPlanController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool hasVipMessage READ hasVipMessage NOTIFY changed)
    Q_PROPERTY(QString vipMessage READ vipMessage NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *plans READ plans CONSTANT)

public:
    enum class Status { Loading, Empty, Ready };
    Q_ENUM(Status)

    explicit BuyPlanController(QObject *parent = nullptr);
    ~BuyPlanController() override;

    // Tests drive the countdowns on a fake clock; null is the real one.
    static void setScheduler(Scheduler *scheduler);

    Status status() const { return m_status; }
    bool hasVipMessage() const { return !m_vipMessage.isEmpty(); }
    QString vipMessage() const { return m_vipMessage; }
    PlansModel *plans() { return &m_plans; }

    // The page's first load (its own timer).
    Q_INVOKABLE void open();
    Q_INVOKABLE static int columnsFor(double width) { return planColumns(width); }
    // The buy button of the card at `index`: the checkout of its plan when it can be bought.
    Q_INVOKABLE void buy(int index);

signals:
    void changed();

private:
    void onCatalogue();

    state::Watch<state::AsyncValue<KivorelPlansModel>> m_watch;
    std::optional<KivorelPlansModel> m_catalogue;
    Status m_status = Status::Loading;
    QString m_vipMessage;
    PlansModel m_plans;
    bool m_opened = false;
};

} // namespace kivorel::account
