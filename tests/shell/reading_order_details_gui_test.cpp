// The title page read right to left, place by place, in the real window: the header's
// heading, boxes and action row from the right, the sections' rows, the comments and
// their sheet, the choosers. Opened by the pointer from the home page against the demo.
#include "reading_order_fixture.h"

using namespace kivorel;
using namespace kivorel::test;
using Check = ReadingCheck;

namespace {

// Catalogue places of the demo: a film with a notice, a dubbed series still airing.
constexpr std::size_t kNoticeFilm = 2;
// The later rows depend on this title: no row after the update box opens another one, so the
// facts, questions, comments and choosers are all read on this series.
constexpr std::size_t kAiringSeries = 1;
// How far from the page's right edge its first column may start: the header's margin.
constexpr qreal kPageMargin = 48;

// Adds nothing of its own; it gives the suite its name. The application is started once for the
// suite by the base class and kept in static members.
class DetailsReadingOrder : public ReadingOrderApp { };

// Looked up again at each call and never stored, since the page on top changes when a row opens
// another title.
QQuickItem *titleOn() { return ReadingOrderApp::titlePage(); }
QQuickItem *commentsOn() { return kivorel::test::findItem(titleOn(), QStringLiteral("commentsPage")); }
// The comment sheet on show: the title page keeps a hidden one of its own besides it.
QQuickItem *sheetOn()
{
    // Searches the overlay layer breadth first. A plain lookup by name cannot tell the visible
    // sheet from a hidden one, so the visibility is tested on each candidate and the search goes
    // on past a hidden match.
    QList<QQuickItem *> todo{ReadingOrderApp::item(QStringLiteral("overlayLayer"))};
    while (!todo.isEmpty()) {
        QQuickItem *it = todo.takeFirst();
        // The first entry is null when the overlay layer is not found; it is skipped and the
        // result is null.
        if (!it)
            continue;
        if (it->objectName() == QLatin1String("commentSheet") && it->isVisible())
            return it;
        todo.append(it->childItems());
    }
    return nullptr;
}
// The innermost reply of a comment's first thread.
QQuickItem *innermostReply(const char *comment)
{
    // Depth first, returning the nearest "reply_0" met below the given item. The lambda calls
    // itself, so it is held in a std::function and captured by reference.
    const std::function<QQuickItem *(QQuickItem *)> below = [&](QQuickItem *at) -> QQuickItem * {
        for (QQuickItem *child : at->childItems()) {
            if (child->objectName() == QLatin1String("reply_0"))
                return child;
            if (QQuickItem *found = below(child))
                return found;
        }
        return nullptr;
    };
    QQuickItem *reply = commentsOn() ? ReadingOrderApp::item(QString::fromLatin1(comment), commentsOn()) : nullptr;
    // Each round searches below the reply just found. With comment_0 holding reply_0, which holds
    // another reply_0, the loop runs twice and ends on the second. A comment without replies is
    // returned itself; a missing one gives null.
    for (QQuickItem *next = reply ? below(reply) : nullptr; next; next = below(next))
        reply = next;
    return reply;
}
QQuickItem *chooserOn(const char *name) { return ReadingOrderApp::item(QString::fromLatin1(name)); }

} // namespace

TEST_F(DetailsReadingOrder, EveryPlaceOfTheTitlePageReadsRightToLeft)
{
    // The rows run in order and build on each other: an empty reach stays where the previous row
    // ended, so the rating boxes, action row and notice are read on the film page the first row
    // opened. Moving or removing a row changes the starting point of those after it.
    const std::vector<ReadingPlace> places = {
        {"header heading",
         [] { openTitle(kNoticeFilm); },
         titleOn,
         {{Check::AtRight, "detailsHeading", "detailsPage", kPageMargin}}},
        {"header rating boxes",
         {},
         titleOn,
         {{Check::AtRight, "imdbBox", "detailsPage", kPageMargin}, {Check::Before, "imdbBox", "serviceBox"}}},
        {"header action row",
         {},
         titleOn,
         {{Check::AtRight, "playButton", "detailsPage", kPageMargin}, {Check::Before, "playButton", "wishlistButton"}}},
        {"header notice box",
         {},
         titleOn,
         {{Check::AtRight, "notifText", "detailsPage", kPageMargin}},
         "reading_title_film.png"},
        {"suggestions row",
         [] {
             click(QStringLiteral("menuItem_0"), titleOn);
             // Waits for the second card, not the first, because the checks compare the two and
             // need both laid out.
             settle(QStringLiteral("suggestionsRow/card_1"), titleOn);
         },
         titleOn,
         {{Check::AtRight, "suggestionsRow/card_0", "suggestionsRow", 24},
          {Check::Before, "suggestionsRow/card_0", "suggestionsRow/card_1"}}},
        {"header update box",
         [] { openTitle(kAiringSeries); },
         titleOn,
         {{Check::AtRight, "updateStatus", "detailsPage", kPageMargin}},
         "reading_title_series.png"},
        {"information facts, people and dubbing",
         [] {
             click(QStringLiteral("menuItem_2"), titleOn);
             settle(QStringLiteral("castRow/person_1"), titleOn);
         },
         titleOn,
         {{Check::Before, "factCell_0", "factCell_1"},
          {Check::Next, "directorRow/peopleLabel", "directorRow/person_0", 24},
          {Check::Next, "castRow/peopleLabel", "castRow/person_0", 24},
          {Check::Before, "castRow/person_0", "castRow/person_1"},
          {Check::Before, "dubbingLabel", "dubbingAgents"},
          {Check::TextAtRight, "dubbingAgents"}},
         "reading_title_information.png"},
        {"questions: question right, chevron left",
         [] {
             click(QStringLiteral("menuItem_6"), titleOn);
             settle(QStringLiteral("faqRow_0/faqChevron"), titleOn);
         },
         titleOn,
         {{Check::Before, "faqRow_0/faqQuestion", "faqRow_0/faqChevron"},
          {Check::AtRight, "faqRow_0/faqIcon", "faqRow_0", 24}},
         "reading_title_questions.png"},
        {"comments: reply, heading, date, spoiler",
         [] {
             click(QStringLiteral("menuItem_5"), titleOn);
             // The spoiler check below needs the fourth comment, so its presence is awaited here.
             // A failed ASSERT leaves just this lambda; run() then sees the fatal failure and ends
             // the table.
             ASSERT_TRUE(waitUntil([] { return commentsOn() && item(QStringLiteral("comment_3"), commentsOn()); }));
             // Brings the reply's button into view, which the comment sheet row relies on when it
             // clicks the same button.
             scrollTo(QStringLiteral("comment_0/reply_0/replyButton"), commentsOn);
         },
         commentsOn,
         {{Check::Before, "comment_0/replyButton", "comment_0/commentLike"},
          {Check::AtRight, "comment_0/replyButton", "comment_0", 24},
          {Check::Before, "comment_0/commentAuthor", "comment_0/commentDate"},
          {Check::AtRight, "comment_0/commentAuthor", "comment_0", 24},
          {Check::AtRight, "comment_3/spoilerBadge", "comment_3", 24}},
         "reading_title_comments.png"},
        {"comments: a reply after its thread's dashes",
         {},
         [] { return innermostReply("comment_0"); },
         {{Check::Before, "threadDashes", "commentAuthor"}, {Check::Before, "commentAuthor", "answeredTo"}}},
        {"comment sheet: reply line and hint",
         [] {
             click(QStringLiteral("comment_0/reply_0/replyButton"), commentsOn);
             // The hint is looked up through sheetOn, so this also waits for the sheet itself to
             // become visible.
             settle(QStringLiteral("commentHint"), sheetOn);
         },
         sheetOn,
         {{Check::AtRight, "commentHint", "commentBox", 24},
          {Check::TextAtRight, "commentHint"},
          {Check::AtRight, "sheetReplyLine", "sheetContent", 8}},
         "reading_title_comment_sheet.png"},
        {"season chooser",
         [] {
             QTest::mouseClick(s_window, Qt::LeftButton, {}, QPoint(20, 20)); // the veil closes the sheet
             // The sheet must be gone before the page underneath is scrolled and clicked.
             ASSERT_TRUE(waitUntil([] { return !sheetOn(); }));
             // The page still stands down at the comments, and click() accepts an item only when
             // its centre lies within the window.
             scrollTo(QStringLiteral("playButton"), titleOn);
             click(QStringLiteral("playButton"), titleOn);
             settle(QStringLiteral("seasonChooser/seasonTile_0"));
         },
         [] { return chooserOn("seasonChooser"); },
         {{Check::AtRight, "chooserPanel", "seasonChooser", 1},
          {Check::AtRight, "chooserBack", "chooserPanel", 24},
          {Check::Before, "chooserBack", "chooserTitle"}},
         "reading_title_season_chooser.png"},
        {"episode chooser",
         [] {
             // The tile is looked up inside the season chooser left open by the previous row. That
             // chooser stays open beneath the episode chooser, and both are closed after the
             // table.
             click(QStringLiteral("seasonTile_0"), [] { return chooserOn("seasonChooser"); });
             settle(QStringLiteral("episodeChooser/episodeTile_0"));
         },
         [] { return chooserOn("episodeChooser"); },
         {{Check::AtRight, "chooserPanel", "episodeChooser", 1},
          {Check::AtRight, "chooserBack", "chooserPanel", 24},
          {Check::Before, "chooserBack", "chooserTitle"}},
         "reading_title_episode_chooser.png"},
    };
    run(places);

    // The choosers close by their arrows.
    for (const char *name : {"episodeChooser", "seasonChooser"}) {
        // Both choosers have a "chooserBack", so the click is scoped by the chooser's name. The
        // episode chooser was opened last and goes first; the season chooser's arrow is clicked
        // once the other has left the item tree.
        click(QStringLiteral("chooserBack"), [name] { return chooserOn(name); });
        ASSERT_TRUE(waitUntil([name] { return !chooserOn(name); }));
    }
    // The window is shared by the suite, so the stack is brought back to the home page at the end.
    backHome();
}
