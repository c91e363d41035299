#pragma once

#include "catalogue/query/listing_controller.h"

namespace kivorel::catalogue {

// An empty (or blank) year field gives the default year; otherwise the trimmed text.
QString yearFilter(const QString &field, const QString &fallback);

// The preset-query page: the current global filters under a title, refined by the
// sort, genre and IMDb pickers, the year fields and the dubbing and subtitle switches.
// The base by its full name: the QML type registry records it as written.
class QueryPageController : public kivorel::catalogue::ListingController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString yearMin READ yearMin NOTIFY yearsChanged)
    Q_PROPERTY(QString yearMax READ yearMax NOTIFY yearsChanged)
    Q_PROPERTY(bool dubbing READ dubbing NOTIFY filtersChanged)
    Q_PROPERTY(bool subtitle READ subtitle NOTIFY filtersChanged)
public:
    explicit QueryPageController(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString yearMin() const { return m_yearMin; }
    QString yearMax() const { return m_yearMax; }
    // Digits only, at most four; false (and nothing kept) for anything else.
    Q_INVOKABLE bool setYearMin(const QString &text);
    Q_INVOKABLE bool setYearMax(const QString &text);
    bool dubbing() const;
    bool subtitle() const;
    // "dubbing" or "subtitle": "yes" when turned on, none when off; then page 1.
    Q_INVOKABLE void toggle(const QString &key);

    void open() override;

signals:
    void titleChanged();
    void yearsChanged();

protected:
    search::SearchQuery query(int page) const override;
    void beforeLoad() override;

private:
    QString m_title;
    QString m_yearMin;
    QString m_yearMax;
    bool m_opened = false;
};

} // namespace kivorel::catalogue
