/*
 * Brings title data from several sources into one PosterItem and handles the card that shows it.
 * Typed results are copied field by field, while values from QML are first flattened into a map by
 * property name. The card keeps the parsed item, follows its window's width for the narrow layout
 * and turns a completed click into a signal on the shared CardNavigator. Hooks on that navigator
 * decide the sign-in state and close the search.
 */
#include "data/cards/poster_item.h"

#include "core/storage/jwt_token_helper.h"
#include "core/style/style_constants.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_search_response_model.h"

#include <QMetaProperty>
#include <QMouseEvent>
#include <QQuickWindow>

namespace kivorel {

namespace {
QString qs(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }
QString qs(const std::string &v) { return QString::fromStdString(v); }

// Integer form of an id that QML or a map may carry as a double.
QString idText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // A whole number loses its fraction, so 1234.0 gives "1234". Others are written with 17
        // digits, enough to read the same double back.
        const double d = v.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return v.toString();
}
} // namespace

// A case-sensitive search anywhere in the text; empty text, which is also what a missing value
// becomes, gives false.
bool markOn(const QString &value) { return value.contains(QLatin1String("on")); }

// Twelve characters stay whole; a thirteenth makes the text twelve plus the ellipsis.
QString shortTitle(const QString &title) { return title.size() <= 12 ? title : title.left(12) + QStringLiteral("…"); }

PosterItem PosterItem::from(const search::Results &r)
{
    PosterItem p;
    p.postID = QString::fromStdString(search::postIdText(r.postID));
    p.type = qs(r.type);
    p.title = qs(r.title);
    p.image = qs(r.image);
    p.plot = qs(r.plot);
    // Without a rate the item keeps the default its type gives it, instead of being assigned an
    // empty text.
    if (r.rate)
        p.rate = qs(r.rate);
    p.percentLike = qs(r.percentLike);
    p.release = qs(r.release);
    p.status = qs(r.status);
    p.dubbed = markOn(qs(r.dubbed));
    p.subtitle = markOn(qs(r.subtitle));
    p.online = markOn(qs(r.online));
    return p;
}

PosterItem PosterItem::from(const title::Item &r)
{
    PosterItem p;
    p.postID = QString::number(r.postID);
    p.type = qs(r.type);
    p.title = qs(r.title);
    p.image = qs(r.image);
    p.plot = qs(r.plot);
    p.rate = qs(r.rate);
    p.percentLike = qs(r.percentLike);
    p.release = qs(r.release);
    p.status = qs(r.status);
    p.dubbed = markOn(qs(r.dubbed));
    p.subtitle = markOn(qs(r.subtitle));
    p.online = markOn(qs(r.online));
    return p;
}

PosterItem PosterItem::fromVariant(const QVariant &v)
{
    QVariantMap m;
    // Only a real map is taken here; other types that merely convert to one are tried last, after
    // the property lookup.
    if (v.canConvert<QVariantMap>() && v.typeId() == QMetaType::QVariantMap) {
        m = v.toMap();
    } else if (const QMetaObject *mo = v.metaType().metaObject()) {
        // A gadget (title::Item) or an object: read its properties by name.
        const bool gadget = !(v.metaType().flags() & QMetaType::PointerToQObject);
        // A gadget is read in place inside the variant, so the pointer holds only while v lives.
        const void *data = gadget ? v.constData() : nullptr;
        QObject *obj = gadget ? nullptr : v.value<QObject *>();
        // Starting at the offset leaves out inherited properties, such as objectName of QObject.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty prop = mo->property(i);
            m.insert(QString::fromLatin1(prop.name()), gadget ? prop.readOnGadget(data) : prop.read(obj));
        }
    } else {
        m = v.toMap();
    }
    PosterItem p;
    p.postID = idText(m.value(QStringLiteral("postID")));
    p.type = m.value(QStringLiteral("type")).toString();
    p.title = m.value(QStringLiteral("title")).toString();
    p.image = m.value(QStringLiteral("image")).toString();
    p.plot = m.value(QStringLiteral("plot")).toString();
    // A key that is present but null counts as missing, as in the conversion from search results.
    if (m.contains(QStringLiteral("rate")) && !m.value(QStringLiteral("rate")).isNull())
        p.rate = m.value(QStringLiteral("rate")).toString();
    p.percentLike = m.value(QStringLiteral("percentLike")).toString();
    p.release = m.value(QStringLiteral("release")).toString();
    p.status = m.value(QStringLiteral("status")).toString();
    p.dubbed = markOn(m.value(QStringLiteral("dubbed")).toString());
    p.subtitle = markOn(m.value(QStringLiteral("subtitle")).toString());
    p.online = markOn(m.value(QStringLiteral("online")).toString());
    return p;
}

CardNavigator &CardNavigator::instance()
{
    // Shared by the cards, so a hook set once here serves each of them.
    static CardNavigator n;
    return n;
}

PosterCard::PosterCard(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

void PosterCard::setItem(const QVariant &v)
{
    // The value is kept as given beside its parsed form. There is no equality test, so setting the
    // same value again parses and signals again.
    m_raw = v;
    m_item = PosterItem::fromVariant(v);
    emit changed();
}

void PosterCard::setButtonFlag(bool &flag, bool on, void (PosterCard::*changedSignal)())
{
    if (flag == on)
        return;
    // Asked before and after the flag is stored, so the second signal goes out only when the
    // combined answer turns. A flag that changes without turning it sends just its own signal.
    const bool wanted = buttonsWanted();
    flag = on;
    emit(this->*changedSignal)();
    if (wanted != buttonsWanted())
        emit buttonsWantedChanged();
}

void PosterCard::setFilmCard(bool on) { setButtonFlag(m_filmCard, on, &PosterCard::filmCardChanged); }
void PosterCard::setShowDelete(bool on) { setButtonFlag(m_showDelete, on, &PosterCard::showDeleteChanged); }
void PosterCard::setShowAdd(bool on) { setButtonFlag(m_showAdd, on, &PosterCard::showAddChanged); }

void PosterCard::componentComplete()
{
    // The base class goes first because it is what marks the item as complete.
    QQuickItem::componentComplete();
    if (buttonsWanted())
        emit buttonsWantedChanged();
}

void PosterCard::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        // The window is null when the card leaves a scene. The old connection goes in either case,
        // so a window the card has left no longer drives its layout.
        disconnect(m_windowWidth);
        if (data.window)
            m_windowWidth = connect(data.window, &QWindow::widthChanged, this, &PosterCard::updateNarrow);
        // The new window may already have another width, and widthChanged reports only later
        // changes.
        updateNarrow();
    }
    QQuickItem::itemChange(change, data);
}

void PosterCard::updateNarrow()
{
    // A card without a window counts as not narrow.
    const bool narrow = window() && Responsive::isMobile(window()->width());
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    emit narrowChanged();
}

// As a mouse area's click: the press is taken, the release on the card opens the title;
// a list that takes the pointer over for a drag cancels it.
void PosterCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // Accepting the press makes the card the mouse grabber, so the release comes here even when
    // the pointer has left the card.
    event->accept();
}

// The default handler ignores the event. Taken as a press, it lets the second release of a double
// click count as a click as well.
void PosterCard::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void PosterCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card ends the press without opening anything. The position is in the
    // card's own coordinates.
    const bool click = m_pressed && contains(event->position());
    m_pressed = false;
    event->accept();
    if (click)
        open(m_filmCard);
}

// Once the grab is lost, a later release must not count as a click.
void PosterCard::mouseUngrabEvent() { m_pressed = false; }

void PosterCard::open(bool filmCard)
{
    auto &nav = CardNavigator::instance();
    // The search is closed before the details are announced, so receivers of the signal run after
    // it. An unset hook is skipped, since calling an empty std::function throws.
    if (filmCard && nav.setSearchOpen)
        nav.setSearchOpen(false);
    // Asked anew at each opening, so a sign-in or sign-out since the card was made is seen.
    // Without a hook, the existence of a token decides.
    const bool signedIn = nav.signedIn ? nav.signedIn() : JwtTokenHelper().existJwtToken();
    emit nav.openDetails(m_item.postID, signedIn);
}

} // namespace kivorel
