/*
 * Keeps the balance in one stored preference and books each change made through it. Charge checks
 * the price and then hands over to Change, which reads, adds, writes the new balance and only then
 * records it. The reset clears the recent entries and leaves the stored balance alone.
 */
#include "game/core/coin_ledger.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "game/core/run_state.h"

#include <limits>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

std::deque<CoinLedgerEntry> CoinLedger::recent_;

namespace {
using game::core::prefs;
}  // namespace

int CoinLedger::SaturatingAdd(int a, int b) {
    // Added as long long because int overflow is undefined: 2147483647 + 5 becomes 2147483652 here
    // and is then cut to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int CoinLedger::Balance() { return prefs().GetInt(MyConstants::totalCoinsPref); }

int CoinLedger::Change(const std::string& feature, int amount) {
    const int before = Balance();
    const int after = SaturatingAdd(before, amount);
    prefs().SetInt(MyConstants::totalCoinsPref, after);
    // Books what really moved: a credit of 10 on 2147483640 is recorded as 7.
    record(feature, after - before, after);
    return after;
}

bool CoinLedger::Charge(const std::string& feature, int price) {
    // A negative price could pass the balance check, and -price would then add coins. A price of 0
    // is accepted and booked.
    if (price < 0) {
        engine::Log::warning("coins: " + feature + " asked to charge a negative price " + std::to_string(price));
        return false;
    }
    const int balance = Balance();
    if (balance < price) {
        engine::Log::info("coins: " + feature + " refused, " + std::to_string(price) + " asked, " +
                          std::to_string(balance) + " held");
        return false;
    }
    Change(feature, -price);
    return true;
}

void CoinLedger::record(const std::string& feature, int amount, int balanceAfter) {
    engine::Log::info("coins: " + feature + " " + (amount >= 0 ? "+" : "") + std::to_string(amount) + " -> " +
                      std::to_string(balanceAfter));
    recent_.push_back({feature, amount, balanceAfter});
    while (recent_.size() > kKeptEntries) recent_.pop_front();
}

void CoinLedger::RegisterStatics() {
    engine::StaticRegistry::instance().add("CoinLedger", [](engine::StaticReflector& r) {
        r.method("Balance", &CoinLedger::Balance)
            .method("recent", &CoinLedger::recentList)
            .method("Credit", &CoinLedger::Credit)
            .method("Charge", &CoinLedger::Charge);
    });
}

namespace {
// Initialising this constant lists the reset, so no other code has to call for it.
[[maybe_unused]] const bool kCoinLedgerRunStateListed = game::ListRunStateReset(&CoinLedger::ResetStatics);
}  // namespace
