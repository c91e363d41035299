#pragma once

#include "core/state/provider.h"
#include "data/models/cast_item.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace kivorel::catalogue {

// The advanced filter dialog "جستجو پیشرفته": every control writes its global
// filter at once and the view redraws from the globals. Closing answers whether
// the user applied the changes; they are kept either way.
class SearchOptions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SearchOptionsState)
    // 0 "همه" (none or "all"), 1 "فیلم", 2 "سریال", -1 for any other type.
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY changed)
    Q_PROPERTY(QString minRate READ minRate NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString genre READ genre NOTIFY changed)
    Q_PROPERTY(QString orderLabel READ orderLabel NOTIFY changed)
    Q_PROPERTY(QString yearMin READ yearMin NOTIFY changed)
    Q_PROPERTY(QString yearMax READ yearMax NOTIFY changed)
    Q_PROPERTY(bool online READ online NOTIFY changed)
    Q_PROPERTY(bool dubbing READ dubbing NOTIFY changed)
    Q_PROPERTY(bool subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool fourK READ fourK NOTIFY changed)
    Q_PROPERTY(bool threeD READ threeD NOTIFY changed)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetKey READ sheetKey NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
public:
    explicit SearchOptions(QObject *parent = nullptr);
    ~SearchOptions() override;
    void setContainer(state::ProviderContainer &container) { m_container = &container; }

    // Shows the dialog centred over the window of `context` (any view of it; none: the
    // main window) and answers true only for "اعمال تغییرات".
    static QCoro::Task<bool> showDialogCentered(QObject *context);
    // The dialog's file; the route "/search-options" shows the same view as a page.
    static QUrl dialogUrl();

    int typeIndex() const;
    QString minRate() const;
    QString country() const;
    QString language() const;
    QString genre() const;
    QString orderLabel() const;
    QString yearMin() const;
    QString yearMax() const;
    bool online() const;
    bool dubbing() const;
    bool subtitle() const;
    bool fourK() const;
    bool threeD() const;
    bool sheetOpen() const { return m_sheetOpen; }
    QString sheetKey() const { return m_sheetKey; }
    QVariantList sheetItems() const;

    Q_INVOKABLE void pickType(int index);
    // "online", "dubbing", "subtitle", "FourK" or "ThreeD": on writes "yes", off the empty text.
    Q_INVOKABLE void toggle(const QString &key);
    // A year field's whole text; false (nothing written) for a letter or a fifth digit.
    Q_INVOKABLE bool setYearMin(const QString &text);
    Q_INVOKABLE bool setYearMax(const QString &text);

    // Opens the pick sheet of a selector by the key it writes; it stays shut when the
    // options are missing.
    Q_INVOKABLE void openSheet(const QString &key);
    Q_INVOKABLE void filterSheet(const QString &typed);
    Q_INVOKABLE void pickSheet(int index);
    Q_INVOKABLE void closeSheet();

    // Ends the dialog with the answer; only the first call counts.
    Q_INVOKABLE void finish(bool applied);
    QCoro::Task<void> runOpenSheet(QString key);

signals:
    void changed();
    void sheetChanged();
    void finished(bool applied);

private:
    state::ProviderContainer *m_container;
    bool m_finished = false;
    bool m_sheetOpen = false;
    QString m_sheetKey;
    QString m_sheetFilter;
    std::vector<CastItem> m_sheetOptions;
    quint64 m_sheetRequest = 0;
};

} // namespace kivorel::catalogue
