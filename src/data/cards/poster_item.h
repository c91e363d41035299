#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QVariant>

#include <QtQml/qqmlregistration.h>
#include <functional>

#include <optional>

namespace kivorel::search {
struct Results;
}
namespace kivorel::title {
struct Item;
}

namespace kivorel {

// The read-only view every poster card reads, whatever record listed the title.
// Absent values stay absent (rate) or read as empty texts.
struct PosterItem {
    QString postID; // integer form: 1234567 -> "1234567"
    QString type;
    QString title;
    QString image;
    QString plot;
    std::optional<QString> rate;
    QString percentLike;
    QString release;
    QString status;
    bool dubbed = false;
    bool subtitle = false;
    bool online = false;

    static PosterItem from(const search::Results &r);
    static PosterItem from(const title::Item &r);
    // A map or gadget with the records' member names (QML hands either).
    static PosterItem fromVariant(const QVariant &v);
};

// A mark is on when its value contains "on".
bool markOn(const QString &value);
// The title line: at most 12 UTF-16 units, longer ones cut and ended with "…".
QString shortTitle(const QString &title);

// How a card opens the title page and closes the instant search; the shell's
// screen stack answers `openDetails`. Tests listen to the signal.
class CardNavigator : public QObject {
    Q_OBJECT
public:
    static CardNavigator &instance();
    // Both wired by the shell; until then the signal alone is sent.
    std::function<void(bool)> setSearchOpen;
    std::function<bool()> signedIn;
signals:
    // Push DetailsPage(postID, signedIn) without clearing the stack.
    void openDetails(const QString &postID, bool signedIn);
};

// One poster card, the root of its view: reads the record, opens the title page on a
// click (a press and a release on the card; not a drag a list took over), shows the
// hand over the card, and says whether its buttons are wanted and the window is narrow.
class PosterCard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(QString postID READ postID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString shortTitle READ shortTitleText NOTIFY changed)
    Q_PROPERTY(QString image READ image NOTIFY changed)
    Q_PROPERTY(QString plot READ plot NOTIFY changed)
    Q_PROPERTY(QString rate READ rate NOTIFY changed)
    Q_PROPERTY(bool hasRate READ hasRate NOTIFY changed)
    Q_PROPERTY(QString percentLike READ percentLike NOTIFY changed)
    Q_PROPERTY(QString release READ release NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool dubbed READ dubbed NOTIFY changed)
    Q_PROPERTY(bool subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool online READ online NOTIFY changed)
    Q_PROPERTY(bool filmCard READ filmCard WRITE setFilmCard NOTIFY filmCardChanged)
    Q_PROPERTY(bool showDelete READ showDelete WRITE setShowDelete NOTIFY showDeleteChanged)
    Q_PROPERTY(bool showAdd READ showAdd WRITE setShowAdd NOTIFY showAddChanged)
    Q_PROPERTY(bool buttonsWanted READ buttonsWanted NOTIFY buttonsWantedChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY narrowChanged)
public:
    explicit PosterCard(QQuickItem *parent = nullptr);

    QVariant item() const { return m_raw; }
    void setItem(const QVariant &v);
    QString postID() const { return m_item.postID; }
    QString title() const { return m_item.title; }
    QString shortTitleText() const { return shortTitle(m_item.title); }
    QString image() const { return m_item.image; }
    QString plot() const { return m_item.plot; }
    QString rate() const { return m_item.rate.value_or(QString()); }
    bool hasRate() const { return m_item.rate.has_value(); }
    QString percentLike() const { return m_item.percentLike; }
    QString release() const { return m_item.release; }
    QString status() const { return m_item.status; }
    bool dubbed() const { return m_item.dubbed; }
    bool subtitle() const { return m_item.subtitle; }
    bool online() const { return m_item.online; }

    bool filmCard() const { return m_filmCard; }
    void setFilmCard(bool on);
    bool showDelete() const { return m_showDelete; }
    void setShowDelete(bool on);
    bool showAdd() const { return m_showAdd; }
    void setShowAdd(bool on);
    // The delete button, or the add button of a film card.
    bool buttonsWanted() const { return m_showDelete || (m_filmCard && m_showAdd); }
    // Below the mobile width; a card in no window yet is drawn for none and reads wide.
    bool narrow() const { return m_narrow; }

    // A click on the card: the film card closes the instant search first.
    Q_INVOKABLE void open(bool filmCard);

signals:
    void changed();
    void filmCardChanged();
    void showDeleteChanged();
    void showAddChanged();
    // Also sent once on completion when the buttons are wanted from the start.
    void buttonsWantedChanged();
    void narrowChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void setButtonFlag(bool &flag, bool on, void (PosterCard::*changedSignal)());
    void updateNarrow();

    QVariant m_raw;
    PosterItem m_item;
    bool m_filmCard = true;
    bool m_showDelete = false;
    bool m_showAdd = false;
    bool m_narrow = false;
    bool m_pressed = false;
    QMetaObject::Connection m_windowWidth;
};

} // namespace kivorel
