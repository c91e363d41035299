// The list models the views draw, each driven through its changes under Qt's model
// tester. Beside the tester's own checks, a mirror that learns the rows only from the
// model's signals must show what the model holds after every step: a change made
// without its signal leaves a view drawing stale rows.
#include "account/tickets/chat_messages_model.h"
#include "core/state/screens.h"
#include "data/models/record_list_assign.h"
#include "data/models/record_list_model.h"
#include "data/models/series_tiles.h"
#include "data/paging/paginator.h"
#include "shell/landing/screen_stack_model.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kivorel;

// Named apart: the program's files compile in batches.
namespace item_models_test {

// The tester reports under this category; anything it says fails the step.
QStringList g_testerWarnings;
// Set by the fixture's SetUp and put back by its TearDown; while a test runs, recordTesterWarnings
// hands it the messages that do not come from the tester.
QtMessageHandler g_previousHandler = nullptr;

// Qt takes a plain function pointer as its message handler, so what it gathers has to live in
// globals and not in the fixture. A tester message that is kept is not passed on as well, so it
// shows up once, in the text of the failed expectation.
void recordTesterWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The tester's debug output fails this test and goes on to the previous handler, so it does
    // not fail a step.
    if (context.category && qstrcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg)
        g_testerWarnings << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// One change and the rows it leaves, by the subject's key.
struct Step {
    // Shown with a failed expectation through SCOPED_TRACE.
    const char *what;
    // Has to leave the model in its final state before it returns, because the rows are compared
    // straight afterwards; a change that finishes later must wait for itself, as the fetching step
    // does.
    std::function<void()> change;
    // The whole list after the change, first row first. Steps build on each other: each starts
    // from the rows the previous one left, so inserting or dropping a step shifts what the later
    // ones expect.
    QStringList rows;
};

// A model with its owner, the key the mirror compares rows by, and its changes in order.
struct Subject {
    // Keeps whatever type the subject needs alive without naming it. The key and the changes hold
    // plain references into it, so they may run only while the subject exists.
    std::shared_ptr<void> owner;
    // Not owned through this pointer: it points into what the owner holds.
    QAbstractItemModel *model = nullptr;
    // Also called from inside the model's signals, so it must read the row from the model at that
    // moment and keep nothing from earlier calls.
    std::function<QString(int row)> key;
    std::vector<Step> steps;
};

// Holds the function that makes the subject, not a made one: the parameters are built while the
// tests are registered, and the model should come into being only after SetUp has installed the
// message handler.
struct ModelCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores only.
    const char *name;
    std::function<Subject()> make;
};

// The kind is the same for each place, so two places differ only by number and mark.
PaginatorPlace place(int page, bool current = false) { return {QStringLiteral("page"), page, current}; }

// Keeps order and duplicates as given and marks no place as current: places({7, 2, 2}) gives three
// records, the last two equal.
std::vector<PaginatorPlace> places(std::initializer_list<int> pages)
{
    std::vector<PaginatorPlace> out;
    for (int page : pages)
        out.push_back(place(page));
    return out;
}

// The page bar's places: a list of records like every other.
Subject recordList()
{
    // The lambdas below capture the reference l, which binds them to the list itself and not to
    // this local pointer. Handing the pointer to s.owner is what keeps the list alive once the
    // function has returned.
    auto list = std::make_shared<RecordListModel<PaginatorPlace>>();
    RecordListModel<PaginatorPlace> &l = *list;
    Subject s;
    s.owner = list;
    s.model = list.get();
    // The place's page, marked when it is the current one.
    s.key = [&l](int row) {
        // The roles are read by number: UserRole + 1 is the page and UserRole + 2 the current
        // flag, so place(1, true) reads "1*". Changing the order of the record's roles would break
        // this key.
        const QModelIndex i = l.index(row);
        return l.data(i, Qt::UserRole + 1).toString() + (l.data(i, Qt::UserRole + 2).toBool() ? "*" : "");
    };
    // Positions outside the list are part of the contract. An insert at 99 lands at the end and
    // one at -3 at the front, while replace(6) on six rows, whose last index is 5, and remove(-1)
    // leave the list as it was.
    s.steps = {
        {"a page",
         [&l] {
             l.append(places({1, 2, 3}));
         },
         {"1", "2", "3"}},
        {"an empty page", [&l] { l.append({}); }, {"1", "2", "3"}},
        {"a row first", [&l] { l.insert(0, place(9)); }, {"9", "1", "2", "3"}},
        {"a row past the end", [&l] { l.insert(99, place(8)); }, {"9", "1", "2", "3", "8"}},
        {"a row before the start", [&l] { l.insert(-3, place(7)); }, {"7", "9", "1", "2", "3", "8"}},
        {"a row replaced", [&l] { l.replace(2, place(1, true)); }, {"7", "9", "1*", "2", "3", "8"}},
        {"a replace out of range", [&l] { l.replace(6, place(5)); }, {"7", "9", "1*", "2", "3", "8"}},
        {"a row removed", [&l] { l.remove(1); }, {"7", "1*", "2", "3", "8"}},
        {"a remove out of range", [&l] { l.remove(-1); }, {"7", "1*", "2", "3", "8"}},
        {"a longer page assigned",
         [&l] {
             // Five rows become seven: row 0 keeps page 7, row 1 turns from the marked 1 into 2,
             // row 2 stays 2, and rows 5 and 6 are new. The repeated 2 shows that equal records
             // stay two rows.
             assignRows(l, places({7, 2, 2, 4, 5, 6, 10}));
         },
         {"7", "2", "2", "4", "5", "6", "10"}},
        {"a shorter page assigned",
         [&l] {
             // Seven rows become two: the first stays, the second turns from 2 into 11 and five
             // go.
             assignRows(l, places({7, 11}));
         },
         {"7", "11"}},
        {"the same page assigned",
         [&l] {
             // Only the rows are compared here, so this step does not tell whether equal rows were
             // signalled as changed.
             assignRows(l, places({7, 11}));
         },
         {"7", "11"}},
        {"an empty page assigned", [&l] { assignRows(l, {}); }, {}},
        {"a page into the empty list",
         [&l] {
             assignRows(l, places({12, 13}));
         },
         {"12", "13"}},
        {"cleared", [&l] { l.clear(); }, {}},
        {"cleared again", [&l] { l.clear(); }, {}},
        // Paging as a list page does: the view asks for more, the answer comes on a later turn
        // of the event loop and is appended, twice. (The tester asks too, so the fetcher is
        // set only now.)
        {"the pages fetched on demand",
         [&l] {
             // Shared pointers, because the fetcher stays in the model after this function has
             // returned; references to locals would dangle when the model next asks.
             auto pagesLeft = std::make_shared<int>(2);
             // True from a request until its answer; meanwhile the first callback refuses, so no
             // second request starts for the same page.
             auto asking = std::make_shared<bool>(false);
             // The first callback decides whether more can be fetched, the second starts the
             // fetch.
             l.setFetcher([pagesLeft, asking] { return *pagesLeft > 0 && !*asking; },
                          [&l, pagesLeft, asking] {
                              *asking = true;
                              // Queued with the model as context, so the answer comes on a later
                              // turn of the event loop and is dropped if the model is destroyed
                              // before then.
                              QMetaObject::invokeMethod(
                                  &l,
                                  [&l, pagesLeft, asking] {
                                      *asking = false;
                                      // Both flags are brought up to date before the append, since
                                      // its signals can make the tester ask for more from inside
                                      // it. The count also picks the row: going from 2 to 1
                                      // appends 21, from 1 to 0 appends 22.
                                      --*pagesLeft;
                                      l.append(places({*pagesLeft == 1 ? 21 : 22}));
                                  },
                                  Qt::QueuedConnection);
                          });
             // Each round asks if nothing is on its way and then waits for the answer. The tester
             // may have asked first; then canFetchMore is false and the round only waits.
             while (*pagesLeft > 0) {
                 if (l.canFetchMore({}))
                     l.fetchMore({});
                 // In a lambda this assertion ends the change, not the test; the rows are still
                 // compared afterwards.
                 ASSERT_TRUE(kivorel::test::waitUntil([asking] { return !*asking; }));
             }
             EXPECT_FALSE(l.canFetchMore({}));
         },
         {"21", "22"}},
    };
    return s;
}

// The season and episode tiles of the series views: a title record's seasons, then the
// streaming record's fewer ones, then the episodes of an empty and of a full season.
Subject seriesTiles()
{
    // The seasons live beside the model because steps share them: "the same tiles again" and the
    // episode step read what the streaming step stored.
    struct Owner {
        SeriesTilesModel model;
        SeasonList seasons;
    };
    auto owner = std::make_shared<Owner>();
    SeriesTilesModel &m = owner->model;
    SeasonList &seasons = owner->seasons;
    // A season's version whose first episode is seen and the rest are not: three episodes give the
    // tiles 1*, 2 and 3.
    const auto version = [](const char *name, int episodes) {
        title::SeriesOnlinePlay v;
        v.seasonName = name;
        for (int e = 0; e < episodes; ++e)
            v.playLink.push_back({.seen = e == 0, .url = std::string("e.mp4"), .currentTime = {}});
        return v;
    };
    Subject s;
    s.owner = owner;
    s.model = &m;
    // The tile's name or label, marked when watched or playing.
    s.key = [&m](int row) {
        // Roles are found by name, so the key does not depend on their numbers. Name and label are
        // joined because one key serves both kinds of tile: a season comes out as "1", an episode
        // as its label.
        const auto roles = m.roleNames();
        const auto role = [&](const char *name) { return m.data(m.index(row), roles.key(name)); };
        return role("name").toString() + role("label").toString() + (role("seen").toBool() ? "*" : "")
               + (role("current").toBool() ? "^" : "");
    };
    s.steps = {
        {"the title record's seasons",
         [&, version] {
             // The middle season has no version, yet it keeps a tile with an empty name, so tile
             // positions still match season positions. The last argument of seasonTiles, 0 here,
             // picks the tile marked as current.
             seasons = {{version("1", 2)}, {}, {version("3", 1)}};
             showTiles(m, seasonTiles(seasons, {}, 0));
         },
         {"1^", "", "3"}},
        {"a streaming record of fewer seasons",
         [&, version] {
             // Three tiles become two and the mark moves from the first to the second, so rows
             // change and go in the same step.
             seasons = {{version("1", 3)}, {version("2", 1)}};
             showTiles(m, seasonTiles(seasons, {}, 1));
         },
         {"1", "2^"}},
        {"the same tiles again", [&] { showTiles(m, seasonTiles(seasons, {}, 1)); }, {"1", "2^"}},
        {"the episodes of an empty season", [&] { showTiles(m, episodeTiles({})); }, {}},
        {"the episodes of a season", [&] { showTiles(m, episodeTiles(seasons[0])); }, {"قسمت 1*", "قسمت 2", "قسمت 3"}},
        {"no streaming record nor seasons", [&] { showTiles(m, seasonTiles({})); }, {}},
    };
    return s;
}

// The time is given in minutes from the epoch and stored in milliseconds: minute 3 becomes 180000.
// The text follows from the id, so an entry with another id has another text too.
ChatEntry entry(const char *id, const char *author, qint64 minute)
{
    return {QStringLiteral("name"), QString::fromLatin1(author), minute * 60000, QString::fromLatin1(id),
            QStringLiteral("text of ") + id};
}

// Run marks and headers depend on the neighbouring entries, so one arrival can change how older
// rows are drawn: when e3 arrives, e2 stops being the last of its run. The key includes these
// marks so that a neighbour changed without a signal shows up in the mirror.
Subject chatMessages()
{
    using account::ChatMessagesModel;
    auto chat = std::make_shared<ChatMessagesModel>();
    ChatMessagesModel &m = *chat;
    // Fixed so that the headers do not depend on the time zone of the machine running the test.
    m.setTimeZone(QTimeZone::utc());
    // Newest first; a minute's gap keeps one author's entries in one run.
    const auto older = std::vector{entry("e2", "7", 1), entry("e1", "7", 0)};
    // e3 joins author 7's run of minutes 0 and 1; e4 is by author 9 and forms a run of its own.
    const auto newer = std::vector{entry("e4", "9", 3), entry("e3", "7", 2), entry("e2", "7", 1), entry("e1", "7", 0)};
    // e3b takes the place of e3 with the same author and minute, so only that row may look
    // different.
    const auto edited = std::vector{entry("e4", "9", 3), entry("e3b", "7", 2), entry("e2", "7", 1),
                                    entry("e1", "7", 0)};
    // e5 comes 197 minutes after e4. Both fall on the same UTC day, yet e5 is expected to have a
    // header, so the gap matters and not the date alone.
    const auto later = std::vector{entry("e5", "7", 200), entry("e4", "9", 3), entry("e3b", "7", 2),
                                   entry("e2", "7", 1), entry("e1", "7", 0)};
    Subject s;
    s.owner = chat;
    s.model = chat.get();
    // The row's id and how it is drawn: own, date header, first and last of its run.
    s.key = [&m](int row) {
        const QModelIndex i = m.index(row);
        QString out = m.data(i, ChatMessagesModel::EntryIdRole).toString();
        if (m.data(i, ChatMessagesModel::OwnRole).toBool())
            out += " own";
        if (m.data(i, ChatMessagesModel::ShowHeaderRole).toBool())
            out += " header:" + m.data(i, ChatMessagesModel::HeaderTextRole).toString();
        if (m.data(i, ChatMessagesModel::RunFirstRole).toBool())
            out += " first";
        if (m.data(i, ChatMessagesModel::RunLastRole).toBool())
            out += " last";
        return out;
    };
    // Made by the model's own function: the steps check which rows carry which header, not how its
    // text is worded.
    const QString header = ChatMessagesModel::dateHeaderText(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    const QString laterHeader = ChatMessagesModel::dateHeaderText(
        QDateTime::fromMSecsSinceEpoch(200 * 60000, QTimeZone::utc()));
    // The entry lists are captured by value, as the locals are gone when the steps run. Changing
    // the reader alters the "own" mark on rows whose entries stay the same, which must be
    // signalled as well.
    s.steps = {
        {"the first entries", [&m, older] { m.setEntries(older); }, {"e2 last", "e1 header:" + header + " first"}},
        {"the reader's own",
         [&m] { m.setUserId(QStringLiteral("7")); },
         {"e2 own last", "e1 own header:" + header + " first"}},
        {"newer entries, one extending the run",
         [&m, newer] { m.setEntries(newer); },
         {"e4 first last", "e3 own last", "e2 own", "e1 own header:" + header + " first"}},
        {"the same entries again",
         [&m, newer] { m.setEntries(newer); },
         {"e4 first last", "e3 own last", "e2 own", "e1 own header:" + header + " first"}},
        {"an entry changed inside",
         [&m, edited] { m.setEntries(edited); },
         {"e4 first last", "e3b own last", "e2 own", "e1 own header:" + header + " first"}},
        {"a newest entry hours later",
         [&m, later] { m.setEntries(later); },
         {"e5 own header:" + laterHeader + " first last", "e4 first last", "e3b own last", "e2 own",
          "e1 own header:" + header + " first"}},
        {"another reader",
         [&m] { m.setUserId(QStringLiteral("9")); },
         {"e5 header:" + laterHeader + " first last", "e4 own first last", "e3b last", "e2",
          "e1 header:" + header + " first"}},
        {"nothing left", [&m] { m.setEntries({}); }, {}},
    };
    return s;
}

// The tag goes into the arguments as well as the address; the key reads it back from the
// arguments.
ScreenSpec screen(const QString &tag)
{
    return {QUrl(QStringLiteral("qrc:/probe/") + tag), {{QStringLiteral("tag"), tag}}};
}

// The steps change the stack through the notifier and never call the model, so they test that the
// model follows the container's state. The container belongs to the subject, which keeps these
// pushes off the program's shared stack.
Subject screenStack()
{
    shell::registerPages(); // the home screen
    // The container is declared first and so destroyed last, after the model that follows it.
    struct Owner {
        state::ProviderContainer container;
        ScreenStackModel model;
    };
    auto owner = std::make_shared<Owner>();
    owner->model.setContainer(owner->container);
    ScreenStackModel &m = owner->model;
    ScreensNotifier &n = *owner->container.read(screensProvider);
    Subject s;
    s.owner = owner;
    s.model = &m;
    // The screen's tag ("home" for the home screen), marked when it is the top one.
    s.key = [&m](int row) {
        // The home screen has no tag argument; the lookup then gives an empty string, which is
        // read as "home".
        const QModelIndex i = m.index(row);
        const QString tag = m.data(i, ScreenStackModel::ArgumentsRole).toMap().value(QStringLiteral("tag")).toString();
        return (tag.isEmpty() ? QStringLiteral("home") : tag)
               + (m.data(i, ScreenStackModel::IsTopRole).toBool() ? QStringLiteral(" top") : QString());
    };
    // A push also changes the row below it, which loses its top mark. A clearing push removes home
    // too, and going back from the only screen brings home in its place, so the stack is not empty
    // after any step.
    s.steps = {
        {"home", [&n] { n.clearAllAndGoToHome(); }, {"home top"}},
        {"a push", [&n] { n.addScreen(screen("a")); }, {"home", "a top"}},
        {"another push", [&n] { n.addScreen(screen("b")); }, {"home", "a", "b top"}},
        {"a pop", [&n] { n.removeScreen(); }, {"home", "a top"}},
        {"a clearing push", [&n] { n.addScreen(screen("c"), true); }, {"c top"}},
        {"back from the only screen", [&n] { n.removeScreen(); }, {"home top"}},
        {"back on the lone home", [&n] { n.removeScreen(); }, {"home top"}},
        {"two pushes then home",
         [&n] {
             n.addScreen(screen("d"));
             n.addScreen(screen("e"));
             n.clearAllAndGoToHome();
         },
         {"home top"}},
    };
    return s;
}

// The handler is installed before the test body makes the model and the tester, so the tester's
// first checks are caught as well; they count towards the first step.
class ItemModels : public ::testing::TestWithParam<ModelCase> {
protected:
    void SetUp() override
    {
        g_testerWarnings.clear();
        g_previousHandler = qInstallMessageHandler(recordTesterWarnings);
    }
    void TearDown() override { qInstallMessageHandler(g_previousHandler); }
};

// Two lists are compared after each step. If the model differs from the expected rows, its content
// is wrong; if only the mirror differs, a signal was missing, came too early or named the wrong
// rows.
TEST_P(ItemModels, EveryChangeIsSignalledAsItHappens)
{
    Subject s = GetParam().make();
    QAbstractItemModel *model = s.model;
    QStringList mirror;
    // Both ends are included. For an empty model the range runs from 0 to -1 and gives no rows.
    auto read = [&](int first, int last) {
        QStringList rows;
        for (int row = first; row <= last; ++row)
            rows << s.key(row);
        return rows;
    };
    auto all = [&] { return read(0, model->rowCount() - 1); };
    // Rows present before the first step send no signal to these connections, so the mirror starts
    // with a full read.
    mirror = all();
    // The new rows are read while the signal is being sent, so the model must already hold them by
    // then. Rows 1 to 2 go into the mirror at 1 and then at 2.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [&](const QModelIndex &, int first, int last) {
        const QStringList rows = read(first, last);
        for (int i = 0; i < rows.size(); ++i)
            mirror.insert(first + i, rows[i]);
    });
    // The end is included: rows 2 to 6 are five rows.
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                     [&](const QModelIndex &, int first, int last) { mirror.remove(first, last - first + 1); });
    // The signal's list of roles is ignored and the whole row is read again, so a list that leaves
    // out a changed role goes unnoticed here.
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             mirror[row] = s.key(row);
                     });
    // A reset, a new layout and a move name no rows the mirror could patch, or are not worth
    // patching, so it is read again in full.
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [&] { mirror = all(); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, model, [&] { mirror = all(); });
    QObject::connect(model, &QAbstractItemModel::rowsMoved, model, [&] { mirror = all(); });

    // In warning mode the tester logs what it finds, which recordTesterWarnings gathers. It is
    // created after the connections above, so at each signal the mirror is brought up to date
    // before the tester runs its checks.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    for (const Step &step : s.steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(all(), step.rows);
        EXPECT_EQ(mirror, all()) << "a view following the signals draws other rows";
        EXPECT_TRUE(g_testerWarnings.isEmpty()) << g_testerWarnings.join('\n').toStdString();
        // Otherwise one step's warnings would fail the steps after it too.
        g_testerWarnings.clear();
    }
}

// The last argument names each case after its model, giving test names that end in /SeriesTiles
// instead of a number.
INSTANTIATE_TEST_SUITE_P(Models, ItemModels,
                         ::testing::Values(ModelCase{"RecordListModel", recordList},
                                           ModelCase{"SeriesTiles", seriesTiles},
                                           ModelCase{"ChatMessagesModel", chatMessages},
                                           ModelCase{"ScreenStackModel", screenStack}),
                         [](const ::testing::TestParamInfo<ModelCase> &info) { return std::string(info.param.name); });

} // namespace item_models_test
