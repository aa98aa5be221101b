// The purchase-service stand-in: its profile, its latencies, its refusals and its receipts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sdk/store/store_sdk.h"

namespace {

using sdk::PurchaseFailureReason;

// GoogleTest builds a new fixture for each test, so no store state carries over. In the profile,
// initialisation takes 0.5 s and a purchase 1 s; gem opens a sheet that must be answered, vip is
// bought without asking. The listener turns each callback into a string in events, so one
// comparison checks both what was reported and in which order.
class StoreSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::StoreProfile profile;
        profile.initLatencySeconds = 0.5;
        profile.purchaseLatencySeconds = 1.0;
        profile.products["gem"] = {"Gem", "$1.99", true, sdk::PurchaseOutcome::Ask};
        profile.products["vip"] = {"VIP", "$4.99", true, sdk::PurchaseOutcome::Buy};
        store.setProfile(profile);
        sdk::StoreListener l;
        // The callbacks capture this, so a store that holds them must not be pumped once the
        // fixture is gone.
        l.onInitialized = [this] { events.push_back("initialized"); };
        l.onInitializeFailed = [this](sdk::InitializationFailureReason r, const std::string&) {
            events.push_back(std::string("initFailed:") + sdk::initializationFailureReasonName(r));
        };
        l.processPurchase = [this](const sdk::Product& p) {
            events.push_back("bought:" + p.id);
            return sdk::PurchaseProcessingResult::Complete;
        };
        l.onPurchaseFailed = [this](const sdk::Product& p, PurchaseFailureReason r) {
            events.push_back("failed:" + p.id + ":" + sdk::purchaseFailureReasonName(r));
        };
        listener = l;
    }
    // Kept out of SetUp so that a test can set a receipts file or change the profile before the
    // store starts.
    void init() { store.initialize({{"gem", sdk::ProductType::Consumable}, {"vip", sdk::ProductType::NonConsumable}}, listener); }

    sdk::StoreSdk store;
    sdk::StoreListener listener;
    std::vector<std::string> events;
};

TEST_F(StoreSdkTest, InitialisationIsAnsweredAfterItsLatencyAndOnlyRegisteredProductsExist) {
    init();
    // pump takes a clock reading, not a step: initialisation starts at 0.0 and is due at 0.5, so
    // 0.4 is still too early.
    store.pump(0.0);
    store.pump(0.4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store.product("gem"));
    store.pump(0.5);
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});
    ASSERT_TRUE(store.product("gem"));
    EXPECT_EQ(store.product("gem")->priceString, "$1.99");
    EXPECT_FALSE(store.product("c"));
}

TEST_F(StoreSdkTest, ASheetWaitsForThePersonAndTheAnswerComesAfterTheLatency) {
    init();
    store.pump(0.0);
    store.pump(1.0);
    store.initiatePurchase("gem");
    ASSERT_TRUE(store.sheet());
    store.pump(10.0);
    EXPECT_TRUE(store.sheet()) << "an asking sheet stays until answered";
    // The sheet for gem is still open, so vip is refused at the next pump, 0.1 s later, without
    // waiting out the purchase latency.
    store.initiatePurchase("vip");
    store.pump(10.1);
    EXPECT_EQ(events.back(), "failed:vip:ExistingPurchasePending");
    // The latency counts from the answer, not from the opening of the sheet: answered at 10.1, the
    // cancellation is due at about 11.1, so 10.5 adds no event and 11.2 does.
    store.answerSheet(false);
    store.pump(10.5);
    EXPECT_EQ(events.back(), "failed:vip:ExistingPurchasePending");
    store.pump(11.2);
    EXPECT_EQ(events.back(), "failed:gem:UserCancelled");
    store.initiatePurchase("unknown");
    store.pump(11.3);
    EXPECT_EQ(events.back(), "failed:unknown:ProductUnavailable");
}

TEST_F(StoreSdkTest, OwnedNonConsumablesAreKeptAndReportedAfterEveryStart) {
    const std::string path = ::testing::TempDir() + "store-receipts-" + std::to_string(::getpid()) + ".json";
    // A receipt left by an earlier process with the same id would make vip owned before the first
    // purchase.
    std::filesystem::remove(path);
    store.setReceiptsFile(path);
    init();
    store.pump(0.0);
    store.pump(1.0);
    store.initiatePurchase("vip");
    store.pump(2.1);
    EXPECT_EQ(events.back(), "bought:vip");
    store.initiatePurchase("vip");
    store.pump(2.2);
    EXPECT_EQ(events.back(), "failed:vip:DuplicateTransaction");

    // A second store on the same file plays the next start: it buys nothing itself, yet
    // processPurchase reports vip after initialisation.
    sdk::StoreSdk later;
    later.setProfile(store.profile());
    EXPECT_TRUE(later.setReceiptsFile(path).empty());
    events.clear();
    later.initialize({{"vip", sdk::ProductType::NonConsumable}}, listener);
    later.pump(0.0);
    later.pump(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "bought:vip"}));

    { std::ofstream(path) << "{ not json"; }
    sdk::StoreSdk damaged;
    EXPECT_FALSE(damaged.setReceiptsFile(path).empty());
    EXPECT_TRUE(damaged.ownedProducts().empty());
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged")) << "set aside, not overwritten";
    std::filesystem::remove(path + ".damaged");
}

TEST_F(StoreSdkTest, ABadProfileNamesEachFaultAndChangesNothing) {
    // The rate of 2, the outcome "maybe" and the key "latency" give one error each.
    const auto errors = store.applyProfile(
        {{"failureRate", 2}, {"products", {{"gem", {{"outcome", "maybe"}}}}}, {"latency", 1}});
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("failureRate"), std::string::npos) << errors[0];
    EXPECT_EQ(store.profile().products.at("gem").outcome, sdk::PurchaseOutcome::Ask);
    EXPECT_TRUE(store.applyProfile({{"initFailure", "AppNotKnown"}}).empty());
    init();
    store.pump(0.0);
    store.pump(1.0);
    EXPECT_EQ(events, std::vector<std::string>{"initFailed:AppNotKnown"});
    EXPECT_FALSE(store.isInitialized());
}

}  // namespace
