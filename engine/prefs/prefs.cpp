#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kApplicationId = 0x544E5453;  // "TNTS"
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

struct Prefs::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (handle) sqlite3_close(handle);
    }
    bool exec(const char* sql, std::string* err = nullptr) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK && err) *err = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return rc == SQLITE_OK;
    }
};

Prefs::Prefs() = default;

Prefs::~Prefs() {
    if (db_ && !dirty_.empty()) commit();
}

Prefs::OpenResult Prefs::Open(const std::string& path) { return openFile(path); }

Prefs::OpenResult Prefs::openFile(const std::string& path) {
    OpenResult result;
    namespace fs = std::filesystem;
    std::error_code ec;

    // Find out whether an existing file is ours before SQLite touches it.
    auto inspect = [&](std::string& why) -> bool {
        auto db = std::make_unique<Db>();
        if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            why = "cannot be opened as a database";
            return false;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db->handle, "PRAGMA application_id", -1, &st, nullptr) != SQLITE_OK ||
            sqlite3_step(st) != SQLITE_ROW) {
            sqlite3_finalize(st);
            why = std::string("is not a readable database (") + sqlite3_errmsg(db->handle) + ")";
            return false;
        }
        const int appId = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        if (appId != kApplicationId) {
            why = "belongs to another program (unknown application id)";
            return false;
        }
        if (sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK ||
            sqlite3_step(st) != SQLITE_ROW) {
            sqlite3_finalize(st);
            why = "fails its integrity check";
            return false;
        }
        const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (verdict != "ok") {
            why = "fails its integrity check: " + verdict;
            return false;
        }
        return true;
    };

    if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) {
        std::string why;
        if (!inspect(why)) {
            const std::string aside = path + ".damaged-" + timestamp();
            fs::rename(path, aside, ec);
            for (const char* suffix : {"-wal", "-shm"}) {
                if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
            }
            result.movedAside = aside;
            result.reason = why;
            Log::error("preference file " + path + " " + why + "; moved aside to " + aside +
                       ", starting with defaults");
        }
    }

    // Owner-only from the first byte.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        result.ok = false;
        result.error = "cannot create " + path;
        return result;
    }
    ::close(fd);
    ::chmod(path.c_str(), 0600);

    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result.ok = false;
        result.error = "cannot open " + path + ": " + sqlite3_errmsg(db->handle);
        return result;
    }
    std::string err;
    const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA application_id=" +
                              std::to_string(kApplicationId) +
                              "; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                              "kind INTEGER NOT NULL, value);";
    if (!db->exec(setup.c_str(), &err)) {
        result.ok = false;
        result.error = "cannot prepare " + path + ": " + err;
        return result;
    }
    sqlite3_prepare_v2(db->handle, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                       &db->upsert, nullptr);
    sqlite3_prepare_v2(db->handle, "DELETE FROM prefs WHERE key = ?1", -1, &db->remove, nullptr);

    sqlite3_stmt* st = nullptr;
    values_.clear();
    if (sqlite3_prepare_v2(db->handle, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            switch (sqlite3_column_int(st, 1)) {
                case kInt: values_[key] = sqlite3_column_int(st, 2); break;
                case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
                default: {
                    const unsigned char* txt = sqlite3_column_text(st, 2);
                    values_[key] = std::string(txt ? reinterpret_cast<const char*>(txt) : "");
                }
            }
        }
    }
    sqlite3_finalize(st);
    db_ = std::move(db);
    path_ = path;
    dirty_.clear();
    return result;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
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

void Prefs::set(const std::string& key, Value v) {
    values_[key] = std::move(v);
    dirty_.insert(key);
}

void Prefs::SetInt(const std::string& key, int value) { set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_.insert(key);
}

void Prefs::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void Prefs::Save() { commit(); }

void Prefs::CommitFrame() {
    if (!dirty_.empty() || clearAll_) commit();
}

bool Prefs::commit() {
    if (!db_) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (dirty_.empty() && !clearAll_) return true;
    std::string err;
    if (!db_->exec("BEGIN IMMEDIATE", &err)) {
        Log::error("preferences not saved: " + err);
        return false;
    }
    bool ok = true;
    if (clearAll_) ok = db_->exec("DELETE FROM prefs", &err);
    for (const auto& key : dirty_) {
        if (!ok) break;
        auto it = values_.find(key);
        sqlite3_stmt* st = it == values_.end() ? db_->remove : db_->upsert;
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
    }
    if (ok && db_->exec("COMMIT", &err)) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    db_->exec("ROLLBACK");
    Log::error("preferences not saved, will retry: " + err);
    return false;
}

nlohmann::json Prefs::Dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        std::visit([&](const auto& x) { out[k] = x; }, v);
    }
    return out;
}

}  // namespace engine
