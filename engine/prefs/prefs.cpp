/*
 * Keeps preferences in memory and mirrors them to a SQLite file. Opening inspects an existing
 * file, moves a foreign or damaged one aside, prepares the table and loads its rows into values_,
 * replacing what was there, so Open belongs before the first Set. Reads use values_ alone. Writes
 * change values_ and mark the key in dirty_, or set clearAll_; a commit later turns these marks
 * into one transaction and drops a mark once its write is stored. With no open file the same calls
 * work on memory only.
 */
#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kApplicationId = 0x544E5453;  // "TNTS"
// These numbers are stored in the kind column, so changing one would make existing rows read as
// another type.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };
constexpr double kFailureReportSeconds = 10.0;

// Local time as a file name suffix, such as 20260102-030405.
std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// For measuring intervals only: a steady clock does not jump when the calendar time is set.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What an inspection of an existing file found.
enum class Verdict { Ours, SetAside, Busy, Failed };

// Extended SQLite codes carry the primary code in their low byte, so the mask catches the variants
// of each error too.
bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

}  // namespace

// Owns the connection and its two prepared statements. The statements are finalized first, because
// sqlite3_close refuses a connection that still has some; finalizing a null one does nothing, so a
// half-opened Db can be destroyed as well.
struct Prefs::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (handle) sqlite3_close(handle);
    }
    int exec(const char* sql, std::string* err = nullptr) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &msg);
        // SQLite may fail without a message, in which case the text for the code stands in.
        if (rc != SQLITE_OK && err) *err = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return rc;
    }
    // The single value of a one-row query, or the SQLite error code.
    int scalar(const char* sql, std::string& text) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                text = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                // A query without rows succeeds with empty text; layoutIsOurs relies on this to
                // tell a missing table from a failed query.
                text.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        return rc;
    }
};

namespace {

// Our table is prefs(key, kind, value); an empty file of ours may not have it yet.
bool layoutIsOurs(Prefs::Db& db, std::string& why) {
    std::string type;
    if (db.scalar("SELECT type FROM sqlite_schema WHERE name = 'prefs'", type) != SQLITE_OK) {
        why = "has an unreadable schema";
        return false;
    }
    // No table of that name is accepted, since openFile creates it afterwards.
    if (type.empty()) return true;
    if (type != "table") {
        why = "holds prefs as a " + ShownText(type) + ", not a table";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(db.handle, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            columns.push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    // Names and order must both match; an extra column also fails. A failed query leaves the list
    // short and ends here too.
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        why = "has another table layout";
        return false;
    }
    return true;
}

// Finds out whether an existing file is ours before anything writes to it.
Verdict inspect(const std::string& path, int busyWaitMs, std::string& why) {
    auto db = std::make_unique<Prefs::Db>();
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        why = std::string("cannot be opened: ") + sqlite3_errstr(rc);
        return Verdict::Failed;
    }
    sqlite3_busy_timeout(db->handle, busyWaitMs);
    std::string appId;
    rc = db->scalar("PRAGMA application_id", appId);
    // Each query's result is sorted into a lock, damage or any other error. Only damage leads to
    // SetAside, because a lock or an I/O error says nothing about the content and may pass.
    if (isBusy(rc)) {
        why = "is locked by another program";
        return Verdict::Busy;
    }
    if (isDamage(rc)) {
        why = std::string("is not a readable database (") + sqlite3_errstr(rc) + ")";
        return Verdict::SetAside;
    }
    if (rc != SQLITE_OK) {
        why = std::string("cannot be read: ") + sqlite3_errstr(rc);
        return Verdict::Failed;
    }
    if (appId != std::to_string(kApplicationId)) {
        why = "belongs to another program (unknown application id)";
        return Verdict::SetAside;
    }
    std::string verdict;
    rc = db->scalar("PRAGMA quick_check", verdict);
    if (isBusy(rc)) {
        why = "is locked by another program";
        return Verdict::Busy;
    }
    if (rc != SQLITE_OK && !isDamage(rc)) {
        why = std::string("cannot be read: ") + sqlite3_errstr(rc);
        return Verdict::Failed;
    }
    // A sound database gives the single row "ok"; otherwise scalar picks up the first problem
    // listed, which goes into the reason.
    if (rc != SQLITE_OK || verdict != "ok") {
        why = "fails its integrity check" + (verdict.empty() ? std::string() : ": " + ShownText(verdict));
        return Verdict::SetAside;
    }
    return layoutIsOurs(*db, why) ? Verdict::Ours : Verdict::SetAside;
}

// One stored row as a value, or nothing for a row that cannot be ours.
std::optional<std::pair<std::string, Prefs::Value>> readRow(sqlite3_stmt* st) {
    // SQLite lets a column hold other types than the declared one, so the stored type of each
    // field is checked before it is read.
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER)
        return std::nullopt;
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) return std::nullopt;
    // The length comes from SQLite rather than from a terminator, so a zero byte inside a key does
    // not cut it short.
    std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const int valueType = sqlite3_column_type(st, 2);
    switch (sqlite3_column_int64(st, 1)) {
        case kInt: {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // SQLite integers have 64 bits; a value such as 3000000000 is rejected instead of
            // wrapping to another int.
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return std::make_pair(std::move(key), Prefs::Value(static_cast<int>(v)));
        }
        case kFloat:
            // A number stored as an integer is accepted for a float as well.
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            return std::make_pair(std::move(key), Prefs::Value(static_cast<float>(sqlite3_column_double(st, 2))));
        case kString: {
            if (valueType != SQLITE_TEXT) return std::nullopt;
            const unsigned char* t = sqlite3_column_text(st, 2);
            std::string text(t ? reinterpret_cast<const char*>(t) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            return std::make_pair(std::move(key), Prefs::Value(std::move(text)));
        }
        default: return std::nullopt;
    }
}

}  // namespace

// Constructor and destructor are defined here, where Db is complete, because unique_ptr needs the
// full type to delete it.
Prefs::Prefs() = default;

Prefs::~Prefs() {
    // Last chance for writes still pending; a failure can only be logged, as there is no caller to
    // tell.
    if (db_ && (!dirty_.empty() || clearAll_)) commit();
}

Prefs::OpenResult Prefs::Open(const std::string& path) { return openFile(path); }

void Prefs::limitFileSize(long long bytes) {
    if (!db_) return;
    std::string pageSize;
    db_->scalar("PRAGMA page_size", pageSize);
    // Rounds down to whole pages but allows at least one: 10000 bytes with 4096-byte pages gives
    // 2. SQLite does not lower the limit below the file's present size.
    const long long pages = std::max(1LL, bytes / std::max(1LL, std::atoll(pageSize.c_str())));
    db_->exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

Prefs::OpenResult Prefs::openFile(const std::string& path) {
    OpenResult result;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Every failed open ends here, so the result, its error text and the log line agree.
    auto refuse = [&](const std::string& why) {
        result.ok = false;
        result.error = "the preference file " + path + " " + why + "; it was left as it is";
        Log::error(result.error);
        return result;
    };

    // A missing or empty file has no application id to check and is treated as new.
    if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) {
        std::string why;
        switch (inspect(path, busyWaitMs_, why)) {
            case Verdict::Ours: break;
            case Verdict::Busy: return refuse(why + " (still after waiting)");
            case Verdict::Failed: return refuse(why);
            case Verdict::SetAside: {
                const std::string aside = path + ".damaged-" + timestamp();
                fs::rename(path, aside, ec);
                if (ec) return refuse(why + ", and cannot be moved aside: " + ec.message());
                // SQLite finds these side files by the database's name. They follow the moved file
                // so that its log stays with it and is not left beside the new database. The main
                // file moves first; if that fails, they stay where they are.
                for (const char* suffix : {"-wal", "-shm"}) {
                    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
                }
                result.movedAside = aside;
                result.reason = why;
                Log::error("preference file " + path + " " + why + "; moved aside to " + aside +
                           ", starting with defaults");
            }
        }
    }

    // Owner-only from the first byte.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return refuse(std::string("cannot be created: ") + std::strerror(errno));
    ::close(fd);
    ::chmod(path.c_str(), 0600);

    auto db = std::make_unique<Db>();
    // No create flag is needed, since the file was made above with its own permissions.
    if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return refuse(std::string("cannot be opened: ") + sqlite3_errmsg(db->handle));
    // The wait is a setting of each connection, so the one made in inspect does not carry over.
    sqlite3_busy_timeout(db->handle, busyWaitMs_);
    std::string err;
    // Writing the application id is what lets inspect recognise the file at the next open. With a
    // write-ahead log, NORMAL syncs less often: a power cut may lose the latest commits but does
    // not corrupt the database.
    const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA application_id=" +
                              std::to_string(kApplicationId) +
                              "; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                              "kind INTEGER NOT NULL, value);";
    if (db->exec(setup.c_str(), &err) != SQLITE_OK) return refuse("cannot be prepared: " + err);
    if (sqlite3_prepare_v2(db->handle, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                           &db->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db->handle, "DELETE FROM prefs WHERE key = ?1", -1, &db->remove, nullptr) != SQLITE_OK)
        return refuse(std::string("cannot be prepared: ") + sqlite3_errmsg(db->handle));

    // The connection becomes the member only now, because readRows works on db_. A refusal before
    // this point just closes the local one.
    db_ = std::move(db);
    result.skippedRows = readRows();
    if (result.skippedRows < 0) {
        db_.reset();
        return refuse("cannot be read back");
    }
    if (result.skippedRows > 0)
        Log::warning("preference file " + path + ": " + std::to_string(result.skippedRows) +
                     " unreadable row(s) skipped");
    path_ = path;
    dirty_.clear();
    return result;
}

// Reloads values_ from the table and returns the number of rows skipped, or -1 when reading fails.
// The change count rises even then, because the old values are already gone.
int Prefs::readRows() {
    sqlite3_stmt* st = nullptr;
    values_.clear();
    ++changes_;
    if (sqlite3_prepare_v2(db_->handle, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return -1;
    }
    int skipped = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (auto row = readRow(st)) {
            values_[std::move(row->first)] = std::move(row->second);
        } else {
            // A skipped row stays in the file; its key reads as absent until it is set again.
            ++skipped;
        }
    }
    sqlite3_finalize(st);
    // Any end other than SQLITE_DONE means the rows were cut short, so a partial set is not taken
    // for the whole.
    return rc == SQLITE_DONE ? skipped : -1;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Values are not converted between types: a key holding the int 3 gives GetFloat its fallback.
    // The other getters work the same way.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// Only the key is marked; commitKeys looks up the value when it writes. Ten sets of one key in a
// frame therefore cost one row, holding the last value.
void Prefs::set(const std::string& key, Value v) {
    values_[key] = std::move(v);
    dirty_.insert(key);
    ++changes_;
}

void Prefs::SetInt(const std::string& key, int value) { set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
    // Deleting an unknown key marks nothing, so it causes no commit.
    if (values_.erase(key)) {
        dirty_.insert(key);
        ++changes_;
    }
}

void Prefs::DeleteAll() {
    values_.clear();
    // Earlier marks are pointless once the whole table goes. Keys set after this call are marked
    // anew and written after the delete.
    dirty_.clear();
    clearAll_ = true;
    ++changes_;
}

bool Prefs::Save() { return commit(); }

bool Prefs::CommitFrame() {
    if (!dirty_.empty() || clearAll_) return commit();
    return true;
}

// Writes the given keys in one transaction: all of them are stored, or none and err says why. It
// leaves dirty_ and clearAll_ alone; commit decides what to drop.
bool Prefs::commitKeys(const std::set<std::string>& keys, bool clearAll, std::string& err) {
    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not halfway through the writes.
    if (db_->exec("BEGIN IMMEDIATE", &err) != SQLITE_OK) return false;
    // The clearing shares the transaction with the new rows, so a failure brings the old rows
    // back.
    bool ok = !clearAll || db_->exec("DELETE FROM prefs", &err) == SQLITE_OK;
    for (const auto& key : keys) {
        if (!ok) break;
        auto it = values_.find(key);
        // A marked key that is no longer in values_ was deleted, so its row is removed.
        sqlite3_stmt* st = it == values_.end() ? db_->remove : db_->upsert;
        // A statement must be reset before new values can be bound to it.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            err = sqlite3_errmsg(db_->handle);
            ok = false;
        }
        sqlite3_reset(st);
    }
    if (ok && db_->exec("COMMIT", &err) == SQLITE_OK) return true;
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. The
    // result is ignored because SQLite may have rolled back by itself already.
    db_->exec("ROLLBACK");
    return false;
}

bool Prefs::commit() {
    // Without a file there is nothing to store, so the marks are dropped and the call succeeds.
    if (!db_) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (dirty_.empty() && !clearAll_) return true;
    std::string err;
    if (commitKeys(dirty_, clearAll_, err)) {
        dirty_.clear();
        clearAll_ = false;
        // A non-empty lastError_ means the previous try failed, so recovery is logged once.
        if (!lastError_.empty()) Log::info("preferences are saved again");
        lastError_.clear();
        failuresUnreported_ = 0;
        return true;
    }
    // One write the disk refuses must not hold back the others: store each on its own.
    if (!clearAll_ && dirty_.size() > 1) {
        // If one of three keys is too large for the disk, the joint transaction stores none; this
        // pass stores the other two and keeps the third marked. A pending clear is left out,
        // because it must go together with the keys set after it.
        for (auto it = dirty_.begin(); it != dirty_.end();) {
            std::string keyErr;
            if (commitKeys({*it}, false, keyErr)) {
                it = dirty_.erase(it);
            } else {
                ++it;
            }
        }
    }
    reportFailure(err);
    return false;
}

// A full disk fails every frame; the log hears of it once in a while, with a count.
void Prefs::reportFailure(const std::string& err) {
    // A pending clear counts as one change. The text is refreshed on each failure, including those
    // the log does not show.
    lastError_ = "preferences not saved (" + std::to_string(dirty_.size() + (clearAll_ ? 1 : 0)) +
                 " change(s) kept for the next try): " + ShownText(err);
    const double now = steadySeconds();
    // The last report time starts far in the past, so the first failure is logged at once. At 60
    // failing frames a second, roughly 600 are then counted before the next line.
    if (now - lastReportSeconds_ < kFailureReportSeconds) {
        ++failuresUnreported_;
        return;
    }
    std::string line = lastError_;
    if (failuresUnreported_ > 0) line += " (" + std::to_string(failuresUnreported_) + " more failure(s) since the last report)";
    Log::error(line);
    lastReportSeconds_ = now;
    failuresUnreported_ = 0;
}

nlohmann::json Prefs::Dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : values_) {
        // The visitor receives the value in its own type, so numbers stay JSON numbers and strings
        // stay strings.
        std::visit([&](const auto& x) { out[entry.first] = x; }, entry.second);
    }
    return out;
}

}  // namespace engine
