/*
 * Works out the checkout's prices, has a discount code checked and opens the payment address. The
 * plan, domain and gateways come in first; the price getters then read either the plan or, once a
 * coupon is applied, the server's answer. _applyCoupon() stores that answer with a flag saying
 * whether it counts, and both the figures and _buildUrl() look at the flag before using it.
 * _proceedToPayment() builds the address, registers the expected return and only then opens the
 * page. Property changes are announced through planChanged, changed and couponTextChanged, so a
 * new field must emit the signal its property names.
 */
#include "account/plans/checkout_controller.h"

#include "account/dashboard/dashboard_controller.h"
#include "core/platform/deep_links.h"
#include "core/ui/snack_mixin.h"
#include "core/util/formatting.h"
#include "core/util/spawn.h"
#include "data/repositories/dashboard/plans_provider.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace kivorel::account {

namespace {

// The replacement for launching the browser, shared by all controllers. While it is empty,
// _proceedToPayment() uses launch().
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> open;
    return open;
}

std::optional<double> number(const std::optional<json::Number> &n)
{
    if (!n)
        return std::nullopt;
    return n->toDouble();
}

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString fieldText(const std::optional<std::string> &t) { return t ? QString::fromStdString(*t) : QString(); }

} // namespace

QString formatToman(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    // The fraction is cut off, not rounded, and the sign is set aside so that grouping sees digits
    // only: 1234567.9 gives "1,234,567" and -1500.5 gives "-1,500".
    const qint64 whole = qint64(std::trunc(amount));
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come divide by three: for "1234567" that is
        // before index 1 and index 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return whole < 0 ? QLatin1Char('-') + out : out;
}

quint32 fnv1a(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const char c : text.toUtf8()) {
        // The cast matters where char is signed: a UTF-8 byte above 127 would otherwise be
        // sign-extended and change the hash. The multiplication wraps at 32 bits by design of the
        // hash.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

void CheckoutController::setOpener(std::function<bool(const QUrl &)> open) { opener() = std::move(open); }

CheckoutController::CheckoutController(QObject *parent) : QObject(parent) { }

CheckoutController::~CheckoutController() = default;

void CheckoutController::setPlan(const QVariant &plan)
{
    // A variant of another type is ignored and the earlier plan stays.
    if (plan.metaType() != QMetaType::fromType<Plans>())
        return;
    m_plan = plan.value<Plans>();
    emit planChanged();
    // The price properties notify through changed, not planChanged, so both signals are needed.
    emit changed();
}

QVariant CheckoutController::gateways() const { return m_gateways ? QVariant::fromValue(*m_gateways) : QVariant(); }

void CheckoutController::setGateways(const QVariant &gateways)
{
    // Two forms are taken: the C++ vector itself, or a QML list, whose elements of another type
    // are skipped. Anything else, an empty variant included, means no gateways.
    if (gateways.metaType() == QMetaType::fromType<std::vector<Gateways>>()) {
        m_gateways = gateways.value<std::vector<Gateways>>();
    } else if (gateways.metaType() == QMetaType::fromType<QVariantList>()) {
        std::vector<Gateways> list;
        for (const QVariant &g : gateways.toList())
            if (g.metaType() == QMetaType::fromType<Gateways>())
                list.push_back(g.value<Gateways>());
        m_gateways = std::move(list);
    } else {
        m_gateways.reset();
    }
    // One gateway is chosen for the user; with more, nothing is.
    m_selectedGatewayKey.reset();
    if (m_gateways && m_gateways->size() == 1)
        m_selectedGatewayKey = fieldText(m_gateways->front().key);
    emit planChanged();
    emit changed();
}

void CheckoutController::setUp(Plans plan, QString domain, std::optional<std::vector<Gateways>> gateways)
{
    setPlan(QVariant::fromValue(std::move(plan)));
    m_domain = std::move(domain);
    // Comes last because m_domain is assigned without a signal; the planChanged sent from here
    // announces it too.
    setGateways(gateways ? QVariant::fromValue(*gateways) : QVariant());
}

QString CheckoutController::planTime() const { return fieldText(m_plan.time); }

QString CheckoutController::picture() const
{
    // The remainder is 0 to 3, so the picture number runs from 1 to 4.
    const quint32 n = fnv1a(fieldText(m_plan.id)) % 4 + 1;
    return QStringLiteral("qrc:/assets/image/plans_") + QString::number(n) + QStringLiteral(".svg");
}

QVariantList CheckoutController::gatewayRows() const
{
    QVariantList rows;
    if (m_gateways)
        for (const Gateways &g : *m_gateways)
            rows.push_back(
                QVariantMap{{QStringLiteral("key"), fieldText(g.key)}, {QStringLiteral("name"), fieldText(g.name)}});
    return rows;
}

QString CheckoutController::appliedMessage() const
{
    return m_isCouponApplied && m_discountResponse ? fieldText(m_discountResponse->message) : QString();
}

void CheckoutController::setCouponText(const QString &typed)
{
    QString kept;
    for (const QChar c : typed)
        if (!c.isSpace())
            kept += c;
    if (kept == m_couponText) {
        if (kept != typed)
            emit couponTextChanged(); // the field shows the text without its spaces
        return;
    }
    m_couponText = kept;
    emit couponTextChanged();
}

std::optional<double> CheckoutController::offerPrice() const
{
    bool ok = false;
    const double v = fieldText(m_plan.offerPrice).trimmed().toDouble(&ok);
    // A missing price is 0, while text that is not a number gives no value; this test has to come
    // before the one on ok, which is false in both cases.
    if (!m_plan.offerPrice)
        return 0.0;
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> CheckoutController::_getOriginalPrice() const
{
    // The answer holds the amount left to pay and the discount, so their sum is the price before
    // the coupon: 80000 + 20000 gives 100000.
    if (m_isCouponApplied && m_discountResponse && m_discountResponse->newAmount && m_discountResponse->newDiscount)
        return m_discountResponse->newAmount->toDouble() + m_discountResponse->newDiscount->toDouble();
    // A disprice of zero or none means the plan has no reduction. The 0 returned here makes
    // showOriginal() false, and _getDiscount() gives no value in the same case.
    if (number(m_plan.disprice).value_or(0) == 0)
        return 0.0;
    return number(m_plan.price).value_or(0);
}

std::optional<double> CheckoutController::_getDiscount() const
{
    if (m_isCouponApplied && m_discountResponse && m_discountResponse->newDiscount)
        return m_discountResponse->newDiscount->toDouble();
    const double price = number(m_plan.price).value_or(0);
    const double disprice = number(m_plan.disprice).value_or(0);
    if (disprice == 0)
        return std::nullopt;
    // A running offer takes precedence over disprice. With price 100000, disprice 90000 and
    // offerPrice 70000 the discount is 30000 during an offer and 10000 otherwise.
    if (m_plan.offer.value_or(false))
        return price - offerPrice().value_or(0);
    return price - disprice;
}

// Picks its source in the same order as _getDiscount(): coupon, no reduction, offer, disprice.
// Keep the two in step, or the original price less the discount no longer equals the final price.
double CheckoutController::_getDisplayPrice() const
{
    if (m_isCouponApplied && m_discountResponse && m_discountResponse->newAmount)
        return m_discountResponse->newAmount->toDouble();
    const double disprice = number(m_plan.disprice).value_or(0);
    if (disprice == 0)
        return number(m_plan.price).value_or(0);
    if (m_plan.offer.value_or(false))
        return offerPrice().value_or(0);
    return disprice;
}

// A text that differs whenever the coupon state or its amounts do: "price-summary-false-null-null"
// before a coupon, "price-summary-true-80000-20000" after one.
QString CheckoutController::summaryKey() const
{
    const auto value = [](const std::optional<json::Number> &n) {
        return n ? QString::number(n->toDouble(), 'g', 15) : QStringLiteral("null");
    };
    return QStringLiteral("price-summary-") + (m_isCouponApplied ? QStringLiteral("true") : QStringLiteral("false"))
           + QLatin1Char('-') + (m_discountResponse ? value(m_discountResponse->newAmount) : QStringLiteral("null"))
           + QLatin1Char('-') + (m_discountResponse ? value(m_discountResponse->newDiscount) : QStringLiteral("null"));
}

void CheckoutController::_showMessage(const QString &message, bool error)
{
    if (error)
        SnackMixin::instance().showError(message);
    else
        SnackMixin::instance().showSuccess(message);
}

// One action for both directions: it removes a coupon that is applied and otherwise sends the
// typed code. While a request is running it does nothing, so two answers cannot compete.
void CheckoutController::applyCoupon()
{
    if (m_isApplyingCoupon)
        return;
    if (m_isCouponApplied) {
        removeCoupon();
        return;
    }
    spawn(_applyCoupon(), QStringLiteral("discount"));
}

QCoro::Task<void> CheckoutController::_applyCoupon()
{
    // Copied before the wait, so typing in the meantime does not alter the code being sent.
    const QString code = m_couponText.trimmed();
    if (code.isEmpty()) {
        _showMessage(emptyCodeText(), true);
        co_return;
    }
    QPointer<CheckoutController> self(this);
    m_isApplyingCoupon = true;
    emit changed();
    std::optional<KivorelDiscountResponseModel> answer;
    bool failed = false;
    try {
        const std::optional<QString> planId = m_plan.id ? std::optional<QString>(QString::fromStdString(*m_plan.id))
                                                        : std::optional<QString>(QString());
        auto send = kivorelDiscount(code, storedUserIdKey(), planId);
        answer = co_await std::move(send);
    } catch (...) {
        failed = true; // nothing of the request or its error is logged
    }
    // The page may have been closed during the wait. No member may be touched after the co_await
    // until this check has passed.
    if (!self)
        co_return;
    if (failed || !answer) {
        m_isApplyingCoupon = false;
        emit changed();
        _showMessage(unknownErrorText(), true);
        co_return;
    }
    // An answer without a success value counts as a refusal.
    const bool success = answer->success.value_or(false);
    const QString message = answer->message ? QString::fromStdString(*answer->message) : appliedText();
    _showMessage(message, !success);
    // A refused answer is stored as well, but with m_isCouponApplied false the prices and the
    // payment address ignore it.
    m_discountResponse = std::move(answer);
    m_isCouponApplied = success;
    m_isApplyingCoupon = false;
    emit changed();
}

void CheckoutController::removeCoupon()
{
    m_isCouponApplied = false;
    m_discountResponse.reset();
    m_couponText.clear();
    emit couponTextChanged();
    emit changed();
}

void CheckoutController::selectGateway(const QString &key)
{
    m_selectedGatewayKey = key;
    emit changed();
}

void CheckoutController::proceedToPayment() { spawn(_proceedToPayment(), QStringLiteral("payment")); }

QCoro::Task<void> CheckoutController::_proceedToPayment()
{
    // Only asked when there are two or more gateways; a single one was already chosen by
    // setGateways(), and with none the address simply carries no gateway_key.
    if (showGateways() && !m_selectedGatewayKey) {
        _showMessage(chooseGatewayText(), true);
        co_return;
    }
    const std::optional<QUrl> url = _buildUrl();
    if (!url) {
        _showMessage(unknownErrorText(), true);
        co_return;
    }
    // The payment page's return is accepted for what was opened here only.
    const QUrlQuery sent(*url);
    // Read back from the finished address, so what is expected matches what is sent. This must
    // precede the opening, or a quick return could arrive before it is expected.
    DeepLinks::instance().expectPaymentReturn({sent.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded),
                                               sent.queryItemValue(QStringLiteral("plan"), QUrl::FullyDecoded),
                                               sent.queryItemValue(QStringLiteral("userID"), QUrl::FullyDecoded)});
    if (opener())
        opener()(*url);
    else
        launch(url->toString(QUrl::FullyEncoded));
    co_return;
}

std::optional<QUrl> CheckoutController::_buildUrl() const
{
    QUrl url(m_domain, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool local = scheme == QLatin1String("http") && isLoopback(url.host());
    // Needs a host, no fragment, and https, or http on a loopback host.
    if (!url.isValid() || url.host().isEmpty() || !(secure || local) || url.hasFragment())
        return std::nullopt;
    // A query already in the domain is kept and extended: "lang=fa" becomes "lang=fa&action=...".
    // The text stays encoded throughout, so existing escapes are not decoded and changed.
    QString query = url.query(QUrl::FullyEncoded);
    const auto add = [&query](const char *key, const QString &value) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        // Encoding each value keeps it inside its own pair: "A&B" is written as "A%26B" and cannot
        // start a new parameter.
        query += QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add("action", QStringLiteral("buy_subscriptions_application"));
    add("plan", fieldText(m_plan.id));
    const QString user = storedUserIdKey();
    // The stored ID can be the literal text "null", which is sent as an empty userID.
    add("userID", user == QLatin1String("null") ? QString() : user);
    if (m_selectedGatewayKey && !m_selectedGatewayKey->isEmpty())
        add("gateway_key", *m_selectedGatewayKey);
    // The code comes from the server's answer, not from the text field, which may have been edited
    // since.
    if (m_isCouponApplied && m_discountResponse && m_discountResponse->code)
        add("code", QString::fromStdString(*m_discountResponse->code));
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace kivorel::account
