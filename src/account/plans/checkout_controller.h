#pragma once

#include "data/models/kivorel_discount_response_model.h"
#include "data/models/kivorel_plans_model.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace kivorel::account {

// Amounts as the checkout writes them: the whole part, thousands grouped by ",", Latin digits.
QString formatToman(double amount);

// A fixed hash of a text (32-bit FNV-1a of its UTF-8 bytes): the same plan ID always
// picks the same picture, in every run.
quint32 fnv1a(const QString &text);

// The checkout of one plan: the discount code, the gateway, the order summary and the
// hand-over to the payment site.
class CheckoutController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant plan READ plan WRITE setPlan NOTIFY planChanged)
    Q_PROPERTY(QString domain MEMBER m_domain NOTIFY planChanged)
    Q_PROPERTY(QVariant gateways READ gateways WRITE setGateways NOTIFY planChanged)
    Q_PROPERTY(QString planTime READ planTime NOTIFY planChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY planChanged)
    Q_PROPERTY(QVariantList gatewayRows READ gatewayRows NOTIFY planChanged)
    Q_PROPERTY(bool showGateways READ showGateways NOTIFY planChanged)
    Q_PROPERTY(QString selectedGatewayKey READ selectedGatewayKey NOTIFY changed)
    Q_PROPERTY(bool isApplyingCoupon READ isApplyingCoupon NOTIFY changed)
    Q_PROPERTY(bool isCouponApplied READ isCouponApplied NOTIFY changed)
    Q_PROPERTY(QString appliedMessage READ appliedMessage NOTIFY changed)
    Q_PROPERTY(QString couponText READ couponText WRITE setCouponText NOTIFY couponTextChanged)
    Q_PROPERTY(bool showOriginal READ showOriginal NOTIFY changed)
    Q_PROPERTY(QString originalText READ originalText NOTIFY changed)
    Q_PROPERTY(bool showDiscount READ showDiscount NOTIFY changed)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    Q_PROPERTY(QString finalText READ finalText NOTIFY changed)
    Q_PROPERTY(QString summaryKey READ summaryKey NOTIFY changed)

public:
    static QString emptyCodeText() { return QStringLiteral("کد تخفیف را وارد کنید"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }
    static QString appliedText() { return QStringLiteral("کد تخفیف با موفقیت اعمال شد"); }
    static QString chooseGatewayText() { return QStringLiteral("لطفا درگاه پرداخت را انتخاب کنید"); }

    explicit CheckoutController(QObject *parent = nullptr);
    ~CheckoutController() override;

    QVariant plan() const { return QVariant::fromValue(m_plan); }
    void setPlan(const QVariant &plan);
    QVariant gateways() const;
    void setGateways(const QVariant &gateways);
    // The same, for tests.
    void setUp(Plans plan, QString domain, std::optional<std::vector<Gateways>> gateways);

    QString planTime() const;
    QString picture() const;
    QVariantList gatewayRows() const;
    bool showGateways() const { return m_gateways && m_gateways->size() > 1; }
    QString selectedGatewayKey() const { return m_selectedGatewayKey.value_or(QString()); }
    bool isApplyingCoupon() const { return m_isApplyingCoupon; }
    bool isCouponApplied() const { return m_isCouponApplied; }
    QString appliedMessage() const;
    QString couponText() const { return m_couponText; }
    // Every white-space character is dropped as it is typed.
    void setCouponText(const QString &text);

    // The three figures of the order summary.
    std::optional<double> _getOriginalPrice() const;
    std::optional<double> _getDiscount() const;
    double _getDisplayPrice() const;
    bool showOriginal() const { return _getOriginalPrice().value_or(0) > 0; }
    QString originalText() const { return formatToman(_getOriginalPrice().value_or(0)); }
    bool showDiscount() const { return _getDiscount().value_or(0) > 0; }
    QString discountText() const { return formatToman(_getDiscount().value_or(0)); }
    QString finalText() const { return formatToman(_getDisplayPrice()); }
    QString summaryKey() const;

    Q_INVOKABLE void applyCoupon();
    // "حذف": the discount is dropped and the field cleared; nothing is sent.
    Q_INVOKABLE void removeCoupon();
    Q_INVOKABLE void selectGateway(const QString &key);
    Q_INVOKABLE void proceedToPayment();

    // The steps, awaitable for tests.
    QCoro::Task<void> _applyCoupon();
    QCoro::Task<void> _proceedToPayment();
    // The payment address; no value when the domain is not an https address (or http on
    // this machine), which opens nothing.
    std::optional<QUrl> _buildUrl() const;

    // The URL opener; tests and the window test play the browser.
    static void setOpener(std::function<bool(const QUrl &)> opener);

signals:
    void planChanged();
    void changed();
    void couponTextChanged();

private:
    void _showMessage(const QString &text, bool error);
    std::optional<double> offerPrice() const;

    Plans m_plan;
    QString m_domain;
    std::optional<std::vector<Gateways>> m_gateways;
    std::optional<QString> m_selectedGatewayKey;
    QString m_couponText;
    bool m_isApplyingCoupon = false;
    bool m_isCouponApplied = false;
    std::optional<KivorelDiscountResponseModel> m_discountResponse;
};

} // namespace kivorel::account
