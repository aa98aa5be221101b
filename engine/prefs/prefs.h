#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <variant>

namespace engine {

// Int, float and string values by key. Reads come from memory; the writes of a frame are
// committed together at the end of the frame (Save commits at once).
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    struct OpenResult {
        bool ok = true;
        std::string error;       // why the store could not be opened at all
        std::string movedAside;  // where a damaged or foreign file was put
        std::string reason;      // what was wrong with it
        int skippedRows = 0;     // rows that could not be read back
    };

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens or creates the store file. Without a file the store lives in memory. Only a file
    // that is not ours or is damaged is set aside; a busy one is waited for, and on an I/O
    // error the open fails and the file is left as it is.
    OpenResult Open(const std::string& path);
    // How long Open and a commit wait for a lock another process holds.
    void setBusyWait(int milliseconds) { busyWaitMs_ = milliseconds; }
    // Caps the file at this many bytes, as a full disk would.
    void limitFileSize(long long bytes);
    const std::string& path() const { return path_; }

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Both return false, and keep the unsaved writes for the next try, when the disk refuses.
    bool Save();
    bool CommitFrame();
    std::size_t pendingWrites() const { return dirty_.size(); }
    const std::string& lastError() const { return lastError_; }

    nlohmann::json Dump() const;
    const std::map<std::string, Value>& values() const { return values_; }
    // Grows with every change to the values: a reader may keep what it read while it holds.
    std::uint64_t changeCount() const { return changes_; }

private:
    void set(const std::string& key, Value v);
    bool commit();
    bool commitKeys(const std::set<std::string>& keys, bool clearAll, std::string& err);
    void reportFailure(const std::string& err);
    OpenResult openFile(const std::string& path);
    int readRows();

  public:
    struct Db;

  private:
    std::unique_ptr<Db> db_;
    std::string path_;
    std::map<std::string, Value> values_;
    std::uint64_t changes_ = 0;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
    int busyWaitMs_ = 5000;
    std::string lastError_;
    int failuresUnreported_ = 0;
    double lastReportSeconds_ = -1e9;
};

}  // namespace engine
