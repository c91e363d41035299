#pragma once

#include "data/models/kivorel_seen_model.h"
#include "data/models/record_list_model.h"

#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

// A watch-history card as the home row and the seen page draw it.
namespace kivorel {

// Minutes left and how full the ring is, from whole seconds as text; absent, negative
// or unreadable values count as 0, fractions are cut to whole seconds.
struct Remaining {
    int minutes = 0;
    double ring = 0;
};
Remaining remainingOf(const std::optional<std::string> &currentTime, const std::optional<std::string> &duration);
QString remainingText(int minutes);
// "S" + season + "E" + part, only for a series entry with both; else "".
QString historySeasonLine(const seen::Result &entry);

// One history card.
struct HistoryCard {
    Q_GADGET
    Q_PROPERTY(QString postID MEMBER postID)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString release MEMBER release)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString seasonLine MEMBER seasonLine)
    Q_PROPERTY(int minutesLeft MEMBER minutesLeft)
    Q_PROPERTY(QString remainingText MEMBER remainingText)
    Q_PROPERTY(double ring MEMBER ring)
public:
    QString postID;
    QString title;
    QString release;
    QString image;
    QString seasonLine;
    int minutesLeft = 0;
    QString remainingText;
    double ring = 0;

    static HistoryCard from(const seen::Result &entry);
    friend bool operator==(const HistoryCard &, const HistoryCard &) = default;
};

using HistoryCardsModel = RecordListModel<HistoryCard>;

// Brings the cards in line with the notifier's entries: one entry gone (a delete) removes
// its row alone, so the other cards stay; any other change redraws them. False when
// nothing changed.
bool syncHistoryCards(HistoryCardsModel &cards, std::vector<seen::Result> &shown, std::vector<seen::Result> next);

// The ring of a history card's remaining time: the track and, clockwise from the top,
// the part watched; 20 px, stroke 2.5. One painted item, as a page makes many.
class RemainingRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit RemainingRing(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();

private:
    qreal m_value = 0;
};

} // namespace kivorel
