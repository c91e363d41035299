/*
 * Takes the process-wide store through one life: calls before it is open, two overlapping opens,
 * inserts, deletes and a final wipe. The steps share one instance and its files in a temporary
 * folder, so each expectation rests on the steps before it.
 */
#include "playback/store/database_helper.h"
#include "store_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;

// One test: the store opens at most once per process.
TEST(DatabaseHelper, AbsentUntilOpenedThenOpenedOnce)
{
    auto &db = DatabaseHelper::instance();
    EXPECT_FALSE(db.isOpen());
    // With no store open, these tasks are already complete when they return, so no event loop has
    // to run for them.
    auto insert = db.insertTask(makeTask(QStringLiteral("https://dl.example/a")));
    EXPECT_TRUE(insert.isReady());
    EXPECT_TRUE(db.getAllTasks().isEmpty());
    EXPECT_TRUE(db.deleteTask(QStringLiteral("https://dl.example/a")).isReady());
    EXPECT_TRUE(db.deleteAllTasks().isReady());

    QTemporaryDir dir;
    const QString docs = dir.path() + QStringLiteral("/home/user/Documents");
    db.setDocumentsFolder(docs + QLatin1Char('/'));
    auto first = db.initializeDatabase();
    auto second = db.initializeDatabase(); // awaits the running open
    run(std::move(second));
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(QFile::exists(docs + QStringLiteral("/downloads.store")));
    EXPECT_TRUE(QFile::exists(docs + QStringLiteral("/downloads.lock")));

    run(db.insertTask(makeTask(QStringLiteral("https://dl.example/b"), 3)));
    run(db.insertTask(makeTask(QStringLiteral("https://dl.example/a"), 4)));
    ASSERT_EQ(db.getAllTasks().size(), 2);
    // The later insert is expected at index 0, so the list does not follow the order of insertion.
    EXPECT_EQ(db.getAllTasks()[0]->url, QStringLiteral("https://dl.example/a"));
    run(db.deleteTask(QStringLiteral("https://dl.example/a")));
    EXPECT_EQ(db.getAllTasks().size(), 1);

    run(db.initializeDatabase()); // already open: nothing happens
    EXPECT_EQ(db.getAllTasks().size(), 1);
    run(db.deleteAllTasks());
    EXPECT_TRUE(db.getAllTasks().isEmpty());
    EXPECT_EQ(QFileInfo(docs + QStringLiteral("/downloads.store")).size(), 0);
}
