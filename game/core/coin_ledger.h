#pragma once
// Every change to the coin balance passes here: credits saturate at the int limit instead of
// wrapping, charges are refused when the balance cannot cover them, and each change is logged
// and kept in a short list of recent entries that the driver and the inspector can read
// ("CoinLedger.recent").
#include <deque>
#include <string>
#include <vector>

#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

struct CoinLedgerEntry {
    std::string feature;
    int amount = 0;        // as booked (after saturation); negative for a charge
    int balanceAfter = 0;
};

class CoinLedger {
public:
    static constexpr std::size_t kKeptEntries = 32;

    // Feature names of the callers, compared exactly in the list.
    static constexpr const char* kLevelCompleteClaim = "LevelComplete.Claim";
    static constexpr const char* kLevelCompleteDouble = "LevelComplete.DoubleCoins";
    static constexpr const char* kFreeCoinsHeader = "GetFreeCoins.FreeCoinsHeader";
    static constexpr const char* kMenuFreeCoins = "Startobject.FreeCoins";
    static constexpr const char* kSkipLevel = "SkipLevel";
    static constexpr const char* kBonusLevel = "BonusLevel";
    static constexpr const char* kUnnamed = "MyConstants.SetTotalScore";

    static int Balance();
    // A credit (or, with a negative amount, an unguarded debit); returns the new balance.
    static int Change(const std::string& feature, int amount);
    static int Credit(const std::string& feature, int amount) { return Change(feature, amount); }
    // Takes price coins when the balance covers them; false (and nothing written) otherwise.
    static bool Charge(const std::string& feature, int price);
    static bool CanAfford(int price) { return price <= Balance(); }

    // a + b kept inside the int range.
    static int SaturatingAdd(int a, int b);

    static const std::deque<CoinLedgerEntry>& recent() { return recent_; }
    static std::vector<CoinLedgerEntry> recentList() { return {recent_.begin(), recent_.end()}; }
    static void ResetStatics() { recent_.clear(); }
    static void RegisterStatics();

private:
    static void record(const std::string& feature, int amount, int balanceAfter);
    static std::deque<CoinLedgerEntry> recent_;
};

namespace engine {
template <>
struct JsonCodec<CoinLedgerEntry> {
    static const char* kind() { return "object"; }
    static Json encode(const CoinLedgerEntry& e) {
        return Json{{"feature", e.feature}, {"amount", e.amount}, {"balanceAfter", e.balanceAfter}};
    }
    static CoinLedgerEntry decode(const Json&) { throw ReflectionError("ledger entries are read-only"); }
};
}  // namespace engine
