// The purchaser over the store stand-in: refusals, reports, remove ads and its restore.
#include "shop_fixture.h"

#include <fstream>

#include "game/economy/item_detail.h"
#include "game/economy/store_module.h"
#include "game/economy/store_setup.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs the purchaser against a store whose readiness, latency and outcomes come from a profile. A
// request passes through start(), BuyProductID and the sheet, and the granted counter shows
// whether its action ran.
class PurchasesTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // An empty result means that the profile was accepted. A fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(LoadStoreProfile(engine, ShippedStoreProfile()).empty());
    }
    // One second is enough for the store to become ready; pass 0 to get a purchaser that is not
    // initialized yet.
    Purchaser* start(double seconds = 1.0) {
        Purchaser* p = &Purchaser::Build(engine.world());
        engine.StepSeconds(seconds);
        return p;
    }
    sdk::StoreSdk& store() { return StoreModule::Sdk(engine); }
    // Sets how the sheet ends by itself for one product: "buy", "cancel" or "fail".
    void answer(const char* id, const char* outcome) {
        ASSERT_TRUE(store().applyProfile({{"products", {{id, {{"outcome", outcome}}}}}}).empty());
    }
    int granted = 0;
    std::function<void()> grant() {
        return [this] { ++granted; };
    }
};

TEST_F(PurchasesTest, ARequestBeforeTheStoreIsReadyIsRefusedAndGrantsNothing) {
    // The outcome is "buy" on purpose: if the early request were queued instead of refused, the 3
    // s below would grant it.
    answer(Purchaser::kRemoveAdsProduct, "buy");
    Purchaser* p = start(0.0);
    EXPECT_FALSE(p->BuyProductID(Purchaser::kRemoveAdsProduct, grant()));
    EXPECT_FALSE(p->purchaseInProgress);
    EXPECT_FALSE(p->lastMessage.empty());
    engine.StepSeconds(3.0);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(store().sheet().has_value());
}

TEST_F(PurchasesTest, TheSingleBallTileAsksForAnUnknownProductAndIsRefusedWithoutAnOverlay) {
    Purchaser* p = start();
    ASSERT_TRUE(p->IsInitialized());
    auto* tile = object("Tile21")->AddComponent<ItemDetail>();
    tile->SetUp(21);
    tile->Purchasing();
    EXPECT_FALSE(p->purchaseInProgress) << "no loading overlay left hanging";
    // The refusal quotes the product id that the tile asked for, so the message tells which id the
    // store does not know.
    EXPECT_NE(p->lastMessage.find("\"c\""), std::string::npos) << p->lastMessage;
    engine.StepSeconds(2.0);
    EXPECT_EQ(prefs().GetInt("Ball21"), 0);
}

struct Ending {
    const char* outcome;
    bool grants;
};

class PurchaseEndingTest : public PurchasesTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PurchaseEndingTest, TheSheetAnswersAfterItsLatencyAndOnlyABuyGrants) {
    answer(Purchaser::kCoinsProduct, GetParam().outcome);
    Purchaser* p = start();
    ASSERT_TRUE(p->BuyProductID(Purchaser::kCoinsProduct, grant()));
    EXPECT_TRUE(store().sheet().has_value());
    EXPECT_TRUE(p->purchaseInProgress);
    // The latency is read from the profile, so the test keeps working when the shipped value
    // changes; 0.1 s takes it past the end.
    engine.StepSeconds(store().profile().purchaseLatencySeconds + 0.1);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_FALSE(p->purchaseInProgress) << "the overlay closes whatever the end";
    EXPECT_EQ(granted, GetParam().grants ? 1 : 0);
    // A later report of the same product grants nothing more.
    p->processPurchase(*store().product(Purchaser::kCoinsProduct));
    EXPECT_EQ(granted, GetParam().grants ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, PurchaseEndingTest,
                         ::testing::Values(Ending{"buy", true}, Ending{"cancel", false}, Ending{"fail", false}),
                         [](const auto& info) { return std::string(info.param.outcome); });

TEST_F(PurchasesTest, AReportForAnotherProductIsCompletedWithoutRunningTheAction) {
    Purchaser* p = start();
    ASSERT_TRUE(p->BuyProductID(Purchaser::kRemoveAdsProduct, grant()));
    // Complete tells the store that the report is dealt with. Running the pending action here
    // would give away remove ads for a coin purchase.
    EXPECT_EQ(p->processPurchase(*store().product(Purchaser::kCoinsProduct)), sdk::PurchaseProcessingResult::Complete);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(p->purchaseInProgress) << "the requested purchase is still open";
}

TEST_F(PurchasesTest, RemoveAdsBoughtOnTheSheetSwitchesAdsOffAndIsRestoredOnTheNextStart) {
    const ScratchFolder scratch("receipts");
    const std::string receipts = scratch.path() + "/receipts.json";
    store().setReceiptsFile(receipts);
    Purchaser* p = start();
    ASSERT_TRUE(p->BuyProductID(Purchaser::kRemoveAdsProduct, [] { AdConstants::disableAds(); }));
    // Answers the open sheet as the player would, without relying on the outcome in the profile.
    ASSERT_TRUE(store().answerSheet(true));
    engine.StepSeconds(1.0);
    EXPECT_FALSE(AdConstants::shouldDisplayAds());

    // A new installation state on the same receipts: ads on again until the store restores.
    resetRun();
    // A second engine plays the next start. The receipts file is what carries the purchase over,
    // as the ads preference is set back to 1.
    engine::Engine next;
    next.prefs().SetInt(AdConstants::kAdsKey, 1);
    LoadStoreProfile(next, ShippedStoreProfile());
    StoreModule::Sdk(next).setReceiptsFile(receipts);
    Purchaser::Build(next.world());
    // At 0.2 s the store has not finished starting, so the ads are still on; at 1.2 s the owned
    // product has been restored without a new request.
    next.StepSeconds(0.2);
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    next.StepSeconds(1.0);
    EXPECT_FALSE(AdConstants::shouldDisplayAds()) << "the owned product came back after the store's start";
}

}  // namespace
