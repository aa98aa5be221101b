/*
 * Builds a preferences file from the input, then opens it with engine::Prefs and uses it as the
 * game would. The first byte picks the file's layout, from a regular table to wrong columns, a
 * view or plain junk, and the remaining bytes become its rows. If the file opens, each value is
 * read as a whole number, a float and a string, whatever kind it was stored as, and then values
 * are changed and saved. The path is fixed for the process, so the file is removed before and
 * after each input to keep one input from affecting the next.
 */
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/wall_clock.h"
#include "engine/prefs/prefs.h"
#include "fuzz/fuzz_targets.h"
#include "game/core/stored_values.h"

namespace fuzz {
namespace {

// Reads the input as: a layout byte, then rows of [storage byte][declared kind][key length][key]
// [value length][value]. The rows go into the file with SQLite itself, so every storage class,
// NULL keys and wrong kinds reach the store's reader.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Gives 0 past the end, so a row cut short is completed with zero lengths and kinds instead of
    // being dropped.
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    std::string bytes(std::size_t n) {
        // The inner min keeps the subtraction from wrapping below zero. With 10 bytes in all and 7
        // read, a request for 8 returns the last 3.
        n = std::min(n, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string storePath() {
    // Prefers the memory-backed folder where there is one, as the file is rewritten for each
    // input. The process id keeps parallel runs out of each other's files.
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return (dir / ("tintoss-fuzz-prefs-" + std::to_string(::getpid()) + ".sqlite")).string();
}

void removeStore(const std::string& path) {
    // SQLite's side files must go too: a leftover journal or log could be applied to the next
    // input's database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec)) {
        // rfind with position 0 tests for a prefix, so this also finds names that carry something
        // more after ".damaged".
        if (entry.path().filename().string().rfind(std::filesystem::path(path).filename().string() + ".damaged", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
}

void bindValue(sqlite3_stmt* st, int column, std::uint8_t storage, const std::string& value) {
    switch (storage % 5) {
        case 0: {
            long long v = 0;
            // Copies at most eight bytes over a zeroed number, so a short value leaves the other
            // bytes zero and an empty one gives 0.
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_int64(st, column, v);
            break;
        }
        case 1: {
            double v = 0;
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_double(st, column, v);
            break;
        }
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on how
        // long the caller's string lives.
        case 2: sqlite3_bind_text(st, column, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(st, column, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(st, column); break;
    }
}

void writeStore(const std::string& path, Input& in) {
    const std::uint8_t layout = in.byte();
    if (layout % 8 == 7) {  // not a database at all
        const std::string junk = in.bytes(4096);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(junk.data(), 1, junk.size(), f);
            std::fclose(f);
        }
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // A failed open can still hand back a connection, which has to be closed; closing null
        // does nothing.
        sqlite3_close(db);
        return;
    }
    // Layout 6 has a foreign application id but the regular first table, as 6 % 6 is 0. Layouts 0
    // to 5 have the expected id and differ in their tables.
    const bool ours = layout % 8 != 6;
    sqlite3_exec(db, ours ? "PRAGMA application_id=1414419539" : "PRAGMA application_id=7", nullptr, nullptr, nullptr);
    const char* tables[] = {
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
        "CREATE TABLE prefs(key, kind, value)",
        "CREATE TABLE prefs(key TEXT, value TEXT, kind INTEGER)",
        "CREATE TABLE prefs(key TEXT, kind INTEGER)",
        "CREATE TABLE other(key TEXT, kind INTEGER, value)",
        "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS kind, 3 AS value",
    };
    sqlite3_exec(db, tables[layout % 8 % 6], nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Preparing fails for the two-column table, the missing prefs table and the view. The
    // statement is then null, the loop is skipped and the file keeps only its schema. In the third
    // table the columns are swapped, so the kind lands under value and the value under kind.
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    for (int row = 0; st && row < 64 && !in.empty(); ++row) {
        // A row is read as three storage bytes, a key length and the key, eight bytes of kind,
        // then a value length and the value. The order of these lines is the input format, so
        // changing it gives saved corpus files another meaning.
        const std::uint8_t keyStorage = in.byte();
        const std::uint8_t kindStorage = in.byte();
        const std::uint8_t valueStorage = in.byte();
        const std::string key = in.bytes(in.byte() % 48);
        const std::string kind = in.bytes(8);
        const std::string value = in.bytes(in.byte());
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(st);
        bindValue(st, 1, keyStorage, key);
        bindValue(st, 2, kindStorage, kind);
        bindValue(st, 3, valueStorage, value);
        // The result is ignored on purpose: a duplicate or NULL key that the first table refuses
        // loses only its own row.
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

int PrefValues(const std::uint8_t* data, std::size_t size) {
    static const std::string path = storePath();
    removeStore(path);
    Input in(data, size);
    writeStore(path, in);
    {
        engine::Prefs prefs;
        const auto opened = prefs.Open(path);
        if (opened.ok) {
            for (const auto& [key, value] : prefs.values()) {
                prefs.GetInt(key);
                prefs.GetFloat(key);
                engine::WallClock::ParseIso8601(prefs.GetString(key));  // as the daily gift reads its time
            }
            // Stored text may not be valid UTF-8, on which a strict dump would throw; replace
            // substitutes the bad bytes.
            prefs.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            game::StoredBallIndex(prefs);
            game::AddToStoredCounter(prefs, "GameSession", 1);
            prefs.SetInt("fuzz", 1);
            prefs.Save();
        }
    }
    // Comes after the inner scope, so the Prefs object is already destroyed when its file is
    // removed.
    removeStore(path);
    return 0;
}

}  // namespace fuzz
