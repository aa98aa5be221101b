// A healthy store is never set aside: busy is waited for, a failing disk stops the start, a
// full disk holds back only what does not fit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// Starts every test with a store on disk that holds Level = 7, the value that shows later whether
// the store survived. The process id and test name in the folder's name keep test processes
// running side by side out of each other's files.
class PrefsHealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tintoss-prefs-health-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
        // A local Prefs, gone when SetUp returns, so the test itself decides who has the store
        // open.
        Prefs p;
        ASSERT_TRUE(p.Open(file).ok);
        p.SetInt("Level", 7);
        ASSERT_TRUE(p.Save());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Another process's connection, for locks and hand-made rows.
    sqlite3* raw() {
        // The caller must close the connection. SQLite creates the file if it is missing, which
        // the layout test relies on.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        return db;
    }
    int asideCount() const {
        int n = 0;
        // Each match adds true, which counts as 1.
        for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".damaged") != std::string::npos;
        return n;
    }

    fs::path dir;
    std::string file;
};

// An exclusive lock like another process's write in progress.
void holdExclusive(sqlite3* db) {
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
}

TEST_F(PrefsHealthTest, ABusyStoreIsWaitedForAndKept) {
    sqlite3* other = raw();
    holdExclusive(other);
    // Lets go after 300 ms, well within the 5000 ms that Open may wait on the main thread.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    Prefs p;
    p.setBusyWait(5000);
    const auto r = p.Open(file);
    // Joined before the assertions: a fatal one returns from the test, and destroying a thread
    // that is still joinable ends the program.
    release.join();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.movedAside.empty());
    EXPECT_EQ(p.GetInt("Level"), 7) << "the progress is still there";
    EXPECT_EQ(asideCount(), 0);
}

TEST_F(PrefsHealthTest, AStoreBusyBeyondTheWaitStopsTheStartAndIsLeftAlone) {
    sqlite3* other = raw();
    holdExclusive(other);
    Prefs p;
    // The lock is released by this same thread further down, so Open cannot get it however long it
    // waits. 100 ms only keeps the test short.
    p.setBusyWait(100);
    const auto r = p.Open(file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("locked"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("left as it is"), std::string::npos) << r.error;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(asideCount(), 0);
    // With the lock gone the same file opens normally and still holds its value.
    Prefs again;
    ASSERT_TRUE(again.Open(file).ok);
    EXPECT_EQ(again.GetInt("Level"), 7);
}

TEST_F(PrefsHealthTest, AStoreThatCannotBeOpenedStopsTheStart) {
    const std::string blocked = (dir / "blocked").string();
    fs::create_directories(blocked);  // a folder where the file should be
    Prefs p;
    const auto r = p.Open(blocked);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(blocked), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_directory(blocked));
}

TEST_F(PrefsHealthTest, OurIdWithAnotherLayoutIsSetAside) {
    // Removes the store from SetUp, so raw() starts an empty database.
    fs::remove(file);
    sqlite3* db = raw();
    // The id is set, but the table has the columns name and data instead of key, kind and value.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id=1414419539; CREATE TABLE prefs(name TEXT, data BLOB);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Prefs p;
    const auto r = p.Open(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.movedAside.empty());
    EXPECT_NE(r.reason.find("layout"), std::string::npos) << r.reason;
    // The store that takes the old one's place must accept writes at once.
    p.SetInt("Level", 2);
    EXPECT_TRUE(p.Save()) << p.lastError();
}

TEST_F(PrefsHealthTest, UnreadableRowsAreSkippedWithOneWarning) {
    sqlite3* db = raw();
    // The real table with its NOT NULL dropped, as an older or hand-edited store might have it.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
                           "INSERT INTO prefs VALUES('Level', 0, 7), (NULL, 0, 1), ('Blob', 2, x'00ff'),"
                           "('Huge', 0, 99999999999), ('Odd', 9, 1), ('Name', 2, 'Ann'), ('Speed', 1, 2.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::size_t logBefore = engine::Log::count();
    Prefs p;
    const auto r = p.Open(file);
    ASSERT_TRUE(r.ok) << r.error;
    // The four are the NULL key, the blob under the text kind, the number beyond 32 bits and the
    // unknown kind 9. Level, Name and Speed are read as usual.
    EXPECT_EQ(r.skippedRows, 4);
    EXPECT_EQ(p.GetInt("Level"), 7);
    EXPECT_EQ(p.GetString("Name"), "Ann");
    EXPECT_FLOAT_EQ(p.GetFloat("Speed"), 2.5f);
    EXPECT_FALSE(p.HasKey("Huge"));
    int warnings = 0;
    for (const auto& line : engine::Log::since(logBefore)) warnings += line.text.find("unreadable row") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PrefsHealthTest, AWriteThatDoesNotFitHoldsBackNothingElse) {
    Prefs p;
    ASSERT_TRUE(p.Open(file).ok);
    // 64 KiB is far too small for the 1 MiB string but leaves room for the small values.
    p.limitFileSize(64 * 1024);
    p.SetString("Big", std::string(1 << 20, 'x'));
    p.SetInt("Level", 8);
    EXPECT_FALSE(p.Save());
    EXPECT_NE(p.lastError().find("not saved"), std::string::npos);
    EXPECT_EQ(p.pendingWrites(), 1u) << "only the big value waits";
    p.SetInt("Coins", 3);
    // Still false, because the big value is tried again and fails, yet Coins is written, as the
    // reader below shows.
    EXPECT_FALSE(p.CommitFrame());
    {
        // A second Prefs reads what is really in the file, not what p holds in memory.
        Prefs reader;
        ASSERT_TRUE(reader.Open(file).ok);
        EXPECT_EQ(reader.GetInt("Level"), 8);
        EXPECT_EQ(reader.GetInt("Coins"), 3);
        EXPECT_FALSE(reader.HasKey("Big"));
    }
    // The waiting value goes in with the next commit, without being set again, and the old error
    // is cleared.
    p.limitFileSize(64LL << 20);  // space is back
    EXPECT_TRUE(p.CommitFrame()) << p.lastError();
    EXPECT_TRUE(p.lastError().empty());
    Prefs reader;
    ASSERT_TRUE(reader.Open(file).ok);
    EXPECT_EQ(reader.GetString("Big").size(), std::size_t(1) << 20);
}

TEST_F(PrefsHealthTest, RepeatedFailuresReachTheLogThrottled) {
    Prefs p;
    ASSERT_TRUE(p.Open(file).ok);
    p.limitFileSize(64 * 1024);
    p.SetString("Big", std::string(1 << 20, 'x'));
    // Taken before the first failing commit, so the one report allowed falls inside the count.
    const std::size_t logBefore = engine::Log::count();
    // Each frame fails and says so through its return value. Only the log is held to one line for
    // all 50.
    for (int frame = 0; frame < 50; ++frame) EXPECT_FALSE(p.CommitFrame());
    int reports = 0;
    for (const auto& line : engine::Log::since(logBefore)) reports += line.text.find("not saved") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
