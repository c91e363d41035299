/*
 * Checks that a list model tells its views exactly which rows changed, so that delegates survive
 * paging, removal and replacement. The fixture binds a model of questions to a small QML view that
 * counts the delegates it makes, and the tests compare delegate pointers and the recorded model
 * signals. assignRows is tested on a model of search hits without a view, through the signals
 * alone. The last test covers how a view's request for more rows reaches the owner's callbacks.
 */
#include "data/models/kivorel_faq_model.h"
#include "data/models/kivorel_search_response_model.h"
#include "data/models/record_list_assign.h"
#include "data/models/record_list_model.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace kivorel {
namespace {

// The answer is built from the question, so a replaced row can be checked in both roles: "C" must
// bring "answer to C".
KivorelFaqModel faq(const char *question)
{
    KivorelFaqModel f;
    f.question = question;
    f.answer = std::string("answer to ") + question;
    return f;
}

// A view over the model: one delegate per row, each counting itself once when made.
constexpr const char *kQml = R"(
import QtQml
import QtQml.Models
QtObject {
    id: root
    property var rows
    property int created: 0
    property Instantiator view: Instantiator {
        model: root.rows
        delegate: QtObject {
            property string question: model.question
            property string answer: model.answer
            Component.onCompleted: root.created++
        }
    }
}
)";

class RecordListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(kQml, QUrl("qrc:/record_list_model_test.qml"));
        root.reset(component->create());
        ASSERT_TRUE(root) << component->errorString().toStdString();
        // The view has no model until this line, so the component must be created first. The
        // pointer is passed as QObject * because the QML property is a plain var.
        root->setProperty("rows", QVariant::fromValue(static_cast<QObject *>(&rows)));
        view = root->property("view").value<QObject *>();
        ASSERT_TRUE(view);
    }
    int created() const { return root->property("created").toInt(); }
    // Asks the Instantiator for its object by name through the meta-object system, so no C++ type
    // of the view is needed. The result is null when the row has no delegate.
    QObject *delegateAt(int row) const
    {
        QObject *out = nullptr;
        QMetaObject::invokeMethod(view, "objectAt", Q_RETURN_ARG(QObject *, out), Q_ARG(int, row));
        return out;
    }
    // The row must exist, as the delegate is used without a null check.
    QString questionAt(int row) const { return delegateAt(row)->property("question").toString(); }

    // Declared before the component and the root: members are destroyed in reverse order, so the
    // engine outlives both.
    QQmlEngine engine;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QObject> root;
    QObject *view = nullptr;
    RecordListModel<KivorelFaqModel> rows;
};

TEST_F(RecordListModelTest, RolesAreThePropertiesOfTheRecord)
{
    // Role numbers start at Qt::UserRole and follow the order of the record's properties;
    // delegates reach the values by these names, as in model.question.
    const auto roles = rows.roleNames();
    EXPECT_EQ(roles.size(), 2);
    EXPECT_EQ(roles.value(Qt::UserRole), "question");
    EXPECT_EQ(roles.value(Qt::UserRole + 1), "answer");
}

// Paging, removing and replacing touch only their own rows: the other rows keep the
// delegates they had, and the view is never reset.
TEST_F(RecordListModelTest, ChangesKeepTheOtherRowsDelegates)
{
    // The spies exist before the first append, so inserted[0] is that append and inserted[1] the
    // next one.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);

    rows.append({faq("a"), faq("b")});
    ASSERT_EQ(created(), 2);
    QObject *a = delegateAt(0);
    QObject *b = delegateAt(1);

    rows.append({faq("c"), faq("d"), faq("e")});
    ASSERT_EQ(inserted.size(), 2);
    // The signal's arguments are parent, first and last, with last included: three rows added
    // after two take the places 2 to 4.
    EXPECT_EQ(inserted[1][1].toInt(), 2);
    EXPECT_EQ(inserted[1][2].toInt(), 4);
    EXPECT_EQ(created(), 5); // only the new page's rows
    EXPECT_EQ(delegateAt(0), a);
    EXPECT_EQ(delegateAt(1), b);
    EXPECT_EQ(questionAt(4), "e");

    QObject *c = delegateAt(2);
    rows.remove(1);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    // The counter goes up when a delegate is made and never down, so an unchanged 5 after a
    // removal means that no remaining row was built again.
    EXPECT_EQ(created(), 5);
    EXPECT_EQ(delegateAt(0), a);
    EXPECT_EQ(delegateAt(1), c);
    EXPECT_EQ(rows.rowCount(), 4);

    // The rows are now a, c, d, e, so row 1 is the one that c shows.
    rows.replace(1, faq("C"));
    EXPECT_EQ(created(), 5);
    EXPECT_EQ(delegateAt(1), c); // the same delegate shows the new values
    EXPECT_EQ(questionAt(1), "C");
    EXPECT_EQ(delegateAt(1)->property("answer").toString(), "answer to C");
    EXPECT_EQ(questionAt(0), "a");

    // Out of range changes nothing.
    rows.remove(4);
    // The valid rows are 0 to 3, so 4 is the first place past the end and -1 lies before the
    // start.
    rows.remove(-1);
    rows.replace(4, faq("x"));
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(resets.size(), 0);

    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
    // One removal from remove(1) and one from clear(), which reports its rows as removed and does
    // not reset the model.
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(resets.size(), 0);
}

search::Results hit(const char *title)
{
    search::Results r;
    r.title = title;
    return r;
}

std::vector<search::Results> hits(std::initializer_list<const char *> titles)
{
    std::vector<search::Results> out;
    for (const char *t : titles)
        out.push_back(hit(t));
    return out;
}

// A new page over the old one: rows at the same place change in place (only those that
// differ), the list grows or shrinks at its end, and nothing is reset.
TEST(RecordListAssign, ChangesRowsInPlaceAndGrowsOrShrinksAtTheEnd)
{
    RecordListModel<search::Results> list;
    list.append(hits({"a", "b", "c"}));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    const auto titles = [&] {
        std::vector<std::string> out;
        for (const auto &r : list.rows())
            out.push_back(r.title.value_or(""));
        return out;
    };

    struct Step {
        const char *name;
        std::vector<search::Results> next;
        std::pair<int, int> changedRows; // (-1, -1) when no row changes
        int insertedRows, removedRows;
    };
    // The steps build on each other: each starts from the rows the step before it left. "longer"
    // goes from a, B, c to x, B, c, d, e, so row 0 changes and two rows are added; "shorter" then
    // changes row 1 and drops rows 2 to 4. Reordering the steps would break these numbers.
    const Step steps[] = {
        {"the same rows", hits({"a", "b", "c"}), {-1, -1}, 0, 0},
        {"one differs", hits({"a", "B", "c"}), {1, 1}, 0, 0},
        {"longer", hits({"x", "B", "c", "d", "e"}), {0, 0}, 2, 0},
        {"shorter", hits({"x", "y"}), {1, 1}, 0, 3},
        {"empty", {}, {-1, -1}, 0, 2},
        {"from empty", hits({"p"}), {-1, -1}, 1, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // Only this step's signals may count. The resets are left to add up, since the check after
        // the loop covers all steps.
        changed.clear();
        inserted.clear();
        removed.clear();
        std::vector<std::string> want;
        for (const auto &r : step.next)
            want.push_back(r.title.value_or(""));
        assignRows(list, step.next);
        EXPECT_EQ(titles(), want);
        if (step.changedRows.first < 0) {
            EXPECT_EQ(changed.size(), 0);
        } else {
            ASSERT_EQ(changed.size(), 1);
            EXPECT_EQ(changed[0][0].toModelIndex().row(), step.changedRows.first);
            EXPECT_EQ(changed[0][1].toModelIndex().row(), step.changedRows.second);
        }
        // Adds up the inclusive ranges, last - first + 1, so the check holds whether the rows are
        // reported in one signal or several; a range 3 to 4 counts as 2.
        int in = 0, out = 0;
        for (const auto &s : inserted)
            in += s[2].toInt() - s[1].toInt() + 1;
        for (const auto &s : removed)
            out += s[2].toInt() - s[1].toInt() + 1;
        EXPECT_EQ(in, step.insertedRows);
        EXPECT_EQ(out, step.removedRows);
    }
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(RecordListModelTest, FetchMoreAsksTheOwnerOnlyWhenItHasMore)
{
    EXPECT_FALSE(rows.canFetchMore({})); // no owner
    // With no callbacks set, the call has only to return.
    rows.fetchMore({});

    bool more = false;
    int asked = 0;
    // more is captured by reference, so changing it later changes the answer without setting the
    // callbacks again.
    rows.setFetcher([&] { return more; }, [&] { ++asked; });
    EXPECT_FALSE(rows.canFetchMore({}));
    rows.fetchMore({});
    // fetchMore asks the owner's condition itself and does not rely on the caller having checked
    // canFetchMore first.
    EXPECT_EQ(asked, 0);
    more = true;
    EXPECT_TRUE(rows.canFetchMore({}));
    rows.fetchMore({});
    EXPECT_EQ(asked, 1);
    // A row is needed for a valid parent index; more is still true, so the refusal below comes
    // from the parent alone.
    rows.append({faq("a")});
    EXPECT_FALSE(rows.canFetchMore(rows.index(0))); // rows have no children
}

} // namespace
} // namespace kivorel
