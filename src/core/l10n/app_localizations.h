/*
 * Supplies fixed Persian texts to QML as properties of a singleton and to C++ as static functions.
 * The getters build their strings from literals and share no state, so they can be called in any
 * order. Locale choice stands apart from them: resolveLocale() and isSupported() only answer
 * questions about codes and do not change which texts are returned.
 */
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Used only as pointer parameters of create(), so forward declarations are enough here.
class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The interface texts. Persian is the only language, whatever the system's.
class AppLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString quality READ quality CONSTANT)
    Q_PROPERTY(QString count READ count CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString contains READ contains CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString dubbed READ dubbed CONSTANT)
    Q_PROPERTY(QString dubbing_agents READ dubbingAgents CONSTANT)
    Q_PROPERTY(QString stars READ stars CONSTANT)
    Q_PROPERTY(QString director READ director CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString loginNeededText READ loginNeededText CONSTANT)
    Q_PROPERTY(QString loginButtonText READ loginButtonText CONSTANT)

public:
    // Ignores both engines and returns a new object without a parent on each call.
    static AppLocalizations *create(QQmlEngine *, QJSEngine *);

    // The supported locales; "fa" only.
    static QStringList supportedLocales() { return {QStringLiteral("fa")}; }
    // First supported locale whose language equals the preferred one (after the
    // standard replacement of deprecated codes), else the first supported.
    static QString resolveLocale(const QString &preferred, const QStringList &supported = supportedLocales());
    // Loading texts for anything but "fa" is an error.
    static bool isSupported(const QString &languageCode) { return languageCode == QLatin1String("fa"); }

    // The same literal stands in supportedLocales() and isSupported(); the three have to change
    // together.
    QString localeName() const { return QStringLiteral("fa"); }
    // The values never change while the program runs, which is what lets the properties above be
    // CONSTANT and go without a notify signal.
    static QString title() { return QStringLiteral("عنوان"); }
    static QString quality() { return QStringLiteral("کیفیت"); }
    static QString count() { return QStringLiteral("تعداد"); }
    static QString type() { return QStringLiteral("نوع"); }
    static QString contains() { return QStringLiteral("دارد"); }
    static QString subtitle() { return QStringLiteral("زیرنویس"); }
    static QString dubbed() { return QStringLiteral("دوبله"); }
    // QML reads this one as dubbing_agents; the property name differs from the C++ name.
    static QString dubbingAgents() { return QStringLiteral("عوامل دوبله"); }
    static QString stars() { return QStringLiteral("ستارگان"); }
    static QString director() { return QStringLiteral("کارگردان"); }
    static QString emptyText() { return QStringLiteral("اینجا خالیه و خبری نیست!"); }
    static QString loginNeededText() { return QStringLiteral("برای استفاده از این بخش باید وارد حساب خود شوید"); }
    static QString loginButtonText() { return QStringLiteral("ورود به پنل کاربری"); }
    // Takes an argument, so it is an invokable method and not a property; a QML binding updates
    // when the seconds passed in change.
    Q_INVOKABLE static QString count_down(int seconds)
    {
        // QString::number writes ASCII digits: 45 shows as "45", not in Persian digits.
        return QStringLiteral("ارسال مجدد کد در ") + QString::number(seconds) + QStringLiteral(" ثانیه");
    }

private:
    using QObject::QObject;
};

} // namespace kivorel
