/*
 * Checks that records of different kinds turn into the same PosterItem, and that a click on a
 * PosterCard acts through the shared CardNavigator, whose hooks the test replaces.
 */
#include "data/cards/poster_item.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_search_response_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

TEST(PosterItemTest, EveryRecordKindGivesThePostIdInItsIntegerForm)
{
    // A post id may arrive as a double or as an integer and must give the same text. Qt's default
    // formatting of the double 1234567.0 would be "1.23457e+06", which matches no id.
    search::Results hit;
    hit.postID = json::Number{1234567.0};
    EXPECT_EQ(PosterItem::from(hit).postID, "1234567");
    hit.postID = json::Number{std::int64_t{1234567}};
    EXPECT_EQ(PosterItem::from(hit).postID, "1234567");

    title::Item item;
    item.postID = 1234567;
    EXPECT_EQ(PosterItem::from(item).postID, "1234567");
    EXPECT_EQ(PosterItem::fromVariant(QVariant::fromValue(item)).postID, "1234567") << "gadget read by name";
    EXPECT_EQ(PosterItem::fromVariant(QVariantMap{{"postID", 1234567.0}}).postID, "1234567") << "QML number";
    EXPECT_EQ(PosterItem::fromVariant(QVariantMap{{"postID", "1234567"}}).postID, "1234567");
}

TEST(PosterItemTest, MarksTitlesAndAbsentValues)
{
    struct Mark {
        QVariant value;
        bool on;
    };
    // "off", empty text and a missing value all mean no mark, while "mono" counts as one just as
    // "on" does.
    for (const auto &m :
         {Mark{"on", true}, Mark{"off", false}, Mark{"", false}, Mark{QVariant(), false}, Mark{"mono", true}}) {
        EXPECT_EQ(PosterItem::fromVariant(QVariantMap{{"dubbed", m.value}}).dubbed, m.on)
            << m.value.toString().toStdString();
    }
    // The limit is 12 characters: 12 stay whole, and of 13 the first 12 are kept with an ellipsis
    // added.
    EXPECT_EQ(shortTitle(QStringLiteral("123456789012")), "123456789012");
    EXPECT_EQ(shortTitle(QStringLiteral("1234567890123")), QStringLiteral("123456789012…"));
    const auto bare = PosterItem::fromVariant(QVariantMap{});
    EXPECT_FALSE(bare.rate.has_value());
    EXPECT_EQ(bare.release, "");
    EXPECT_EQ(bare.status, "");
    EXPECT_EQ(bare.title, "");
}

TEST(PosterCardTest, AClickOpensTheTitlePageAndOnlyTheFilmCardClosesTheSearch)
{
    auto &nav = CardNavigator::instance();
    bool searchOpen = true;
    nav.setSearchOpen = [&](bool open) { searchOpen = open; };
    nav.signedIn = [] { return false; };
    QSignalSpy opened(&nav, &CardNavigator::openDetails);

    PosterCard card;
    card.setItem(QVariantMap{{"postID", 1234567.0}, {"title", "دریا"}});
    card.open(false);
    EXPECT_TRUE(searchOpen) << "the series card leaves the panel open";
    card.open(true);
    EXPECT_FALSE(searchOpen);
    // Both clicks open the title page; the argument of open() decides only whether the search
    // panel closes.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1][0].toString(), "1234567");
    EXPECT_FALSE(opened[1][1].toBool());
    // The navigator outlives the test and one hook refers to a local variable, so both are cleared
    // before returning.
    nav.setSearchOpen = {};
    nav.signedIn = {};
}

} // namespace
