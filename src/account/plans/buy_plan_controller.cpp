/*
 * Follows the plans provider and turns its first usable catalogue into cards, then opens the
 * checkout for a chosen card. open() starts the watch, and onCatalogue() runs at once and again on
 * each notification. The stored catalogue and the card list share one order, which lets buy() find
 * a plan by its card's index.
 */
#include "account/plans/buy_plan_controller.h"

#include "core/state/screens.h"
#include "data/repositories/dashboard/plans_provider.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

namespace {
Scheduler *g_scheduler = nullptr;

// Read when a countdown is made, so a scheduler set after the cards exist is not handed to them.
Scheduler &clock() { return g_scheduler ? *g_scheduler : Scheduler::system(); }

// The offer's end as a number: " 1700000000 " gives 1700000000, while a missing or non-numeric
// date gives 0.
qint64 offerEnd(const Plans &plan)
{
    bool ok = false;
    const qint64 end = QString::fromStdString(plan.offerDate.value_or(std::string())).trimmed().toLongLong(&ok);
    return ok ? end : 0;
}
} // namespace

void BuyPlanController::setScheduler(Scheduler *scheduler) { g_scheduler = scheduler; }

BuyPlanController::BuyPlanController(QObject *parent) : QObject(parent) { }

BuyPlanController::~BuyPlanController() = default;

void BuyPlanController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    QPointer<BuyPlanController> self(this);
    m_watch = state::ProviderContainer::instance().watch(kivorelPlansDataProvider, [self] {
        if (self)
            self->onCatalogue();
    });
    // A value that is already there is shown without waiting for a notification. m_watch must be
    // assigned first, because onCatalogue() reads its state.
    onCatalogue();
}

void BuyPlanController::onCatalogue()
{
    const auto &value = m_watch.state();
    if (value.hasError()) {
        qDebug().noquote() << "Plans failed:" << value.errorText();
        m_status = Status::Empty;
        emit changed();
        return;
    }
    // Still loading: the status stays as it was.
    if (!value.hasValue())
        return;
    const KivorelPlansModel &catalogue = value.value();
    if (!catalogue.plans) {
        m_status = Status::Empty;
        emit changed();
        return;
    }
    // The catalogue is kept for the run: its cards (and their pictures) are made once.
    if (m_catalogue)
        return;
    // Stored only after the check that plans is set; buy() dereferences it on that ground.
    m_catalogue = catalogue;
    m_vipMessage = catalogue.vipMessage ? vipMessageText(QString::fromStdString(*catalogue.vipMessage)) : QString();
    std::vector<PlanCard> cards;
    for (const Plans &plan : *catalogue.plans) {
        PlanCard card = planCard(plan, getRandomNumber());
        if (card.offer)
            card.countdown = new OfferCountdown(calculateTimeRemaining(offerEnd(plan)), clock(), this);
        cards.push_back(std::move(card));
    }
    m_plans.append(std::move(cards));
    m_status = Status::Ready;
    emit changed();
}

void BuyPlanController::buy(int index)
{
    if (!m_catalogue || index < 0 || index >= int(m_catalogue->plans->size()))
        return;
    const Plans &plan = (*m_catalogue->plans)[std::size_t(index)];
    // A plan without an enable value counts as not for sale.
    if (!plan.enable.value_or(false))
        return;
    QVariantMap arguments{{QStringLiteral("plan"), QVariant::fromValue(plan)},
                          {QStringLiteral("domain"),
                           QString::fromStdString(m_catalogue->domain.value_or(std::string()))}};
    if (m_catalogue->gateways)
        arguments.insert(QStringLiteral("gateways"), QVariant::fromValue(*m_catalogue->gateways));
    state::ProviderContainer::instance()
        .read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("/checkout"), arguments), false);
}

} // namespace kivorel::account
