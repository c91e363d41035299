/*
 * Binds a small QML object to a KivorelDetailView and checks that its properties follow the
 * record, first as read from a fixture and then after changes made through the view. The view
 * shares the record with its other holders, so a change must show both in the QML bindings and in
 * the C++ record.
 */
#include "data/models/kivorel_detail_view.h"
#include "fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace kivorel {
namespace {

// What the title, play, seasons and episodes pages read from QML, by member name.
constexpr const char *kQml = R"(
import QtQml
QtObject {
    property var rec
    property string title: rec ? rec.title : ""
    property string watchlist: rec ? rec.watchlist : ""
    property var likeDisCount: rec ? rec.likeDisCount : 0
    property string cardTitle: rec ? rec.collection.items[0].title : ""
    property string cardLike: rec ? rec.collection.items[0].percentLike : ""
    property string suggestionStatus: rec ? rec.suggestions.items[0].status : ""
    property string listId: rec ? rec.lists[0].id : ""
    property string fileQuality: rec ? rec.moviesOnlinePlay[0].quality : ""
    property var fileFaVtt: rec ? rec.moviesOnlinePlay[0].faVtt : ""
    property string director: rec ? rec.director[0].name : ""
    property bool noSeries: rec ? rec.seriesOnlinePlay.length === 0 : false
    property string relatedLike: rec ? rec.related[0].percentLike : ""
    property var genreId: rec ? rec.genre[0].termId : 0
    property var stickyCount: rec && rec.moviesLinks ? rec.moviesLinks.sticky_subtitle.length : -1
}
)";

// Members are looked up by name when a binding runs, so a renamed member would still compile and
// only fail here, where each QML property is compared with the fixture.
TEST(DetailViewTest, QmlReadsTheRecordByMemberNameAndSeesChanges)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kQml, QUrl("qrc:/detail_view_test.qml"));
    std::unique_ptr<QObject> obj(component.create());
    ASSERT_TRUE(obj) << component.errorString().toStdString();

    // Held by shared_ptr so that the test and the view refer to the same record, which lets the
    // checks below read the view's changes directly.
    auto record = std::make_shared<KivorelDetailModel>(KivorelDetailModel::fromJson(test::fixture("title/film.json")));
    KivorelDetailView view(record);
    // Until now rec was unset and the bindings gave their fallback values. Setting it runs them
    // all again. The variant carries only a pointer, so the view stays owned by this function.
    obj->setProperty("rec", QVariant::fromValue(&view));

    EXPECT_EQ(obj->property("title").toString(), "Sayeh-ye Kooh");
    EXPECT_EQ(obj->property("cardTitle").toString(), "Sayeh-ye Kooh 2");
    EXPECT_EQ(obj->property("cardLike").toString(), "80");
    EXPECT_EQ(obj->property("suggestionStatus").toString(), QString::fromUtf8("در حال پخش"));
    EXPECT_EQ(obj->property("listId").toString(), "881");
    EXPECT_EQ(obj->property("fileQuality").toString(), "1080");
    EXPECT_EQ(obj->property("fileFaVtt").toString(), "http://127.0.0.1/media/4512.fa.vtt");
    EXPECT_EQ(obj->property("director").toString(), QString::fromUtf8("نگار سپهری"));
    EXPECT_TRUE(obj->property("noSeries").toBool());
    EXPECT_EQ(obj->property("relatedLike").toString(), "70");
    EXPECT_EQ(obj->property("genreId").toInt(), 5);
    // One entry was found; -1 would mean that the record has no moviesLinks at all.
    EXPECT_EQ(obj->property("stickyCount").toInt(), 1);

    view.setWatchlist("yes");
    // Status, share and count are changed in one call. The new count reaches QML without rec being
    // set again, so the view has to announce the change.
    view.applyLike("dislike", std::string("85"), 141);
    EXPECT_EQ(obj->property("watchlist").toString(), "yes");
    EXPECT_EQ(obj->property("likeDisCount").toLongLong(), 141);
    EXPECT_EQ(record->percentLike, "85"); // every holder of the record sees it
    EXPECT_EQ(record->likeStatus, "dislike");

    // The missing count is treated like the empty share: 141 stays. Only the status changes.
    view.applyLike("like", std::string(""), std::nullopt); // an empty share keeps the old one
    EXPECT_EQ(record->percentLike, "85");
    EXPECT_EQ(record->likeDisCount, 141);
}

} // namespace
} // namespace kivorel
