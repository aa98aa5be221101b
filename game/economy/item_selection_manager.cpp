/*
 * Builds the ball shop's tiles and carries out what they and the panel's buttons ask for.
 * EnsureTiles copies one template tile per ball, and from then on a ball's index is its position
 * in both allButtons and ballInfo. Coins move through DeductTotalCoins, which also refreshes the
 * labels. A random draw runs as a repeating timer that highlights tiles and then unlocks the last
 * one. Ownership and the current ball are stored outside this class, so after changing them the
 * code calls CheckUnlocking on the tiles to bring them up to date.
 */
#include "game/economy/item_selection_manager.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "engine/ui/rect_transform.h"
#include "game/content/screen_wiring.h"
#include "game/core/reflected_call.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/economy/item_detail.h"
#include "game/economy/purchaser.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/economy/shop_common.h"
#include "game/economy/store_sheet_overlay.h"
#include "game/play/ball_skins.h"

using game::play::BallSkins;

void ItemSelectionManager::Awake() {
    DependencyInjection<ItemSelectionManager>::Awake();
    ballMaterial = BallSkins::SharedMaterial();
    // Emptied first so that a repeated Awake does not double the list. Entries follow catalogue
    // order, which lets ChangeTexture and OnEnable use a ball index directly as a position.
    ballInfo.clear();
    const auto& skins = BallSkins::Default().skins();
    for (std::size_t i = 0; i < skins.size(); ++i)
        ballInfo.push_back({static_cast<int>(i), skins[i].name, shop::BallPicture(static_cast<int>(i)), skins[i].texture,
                            skins[i].normalMap});
}

void ItemSelectionManager::Start() {
    // Read before the tiles are built, because CheckUnlocking draws the border from this index;
    // otherwise it would start on the default, ball 0.
    selectedBallIndex = engine().prefs().GetInt(MyConstants::kCurrentBallKey);
    EnsureTiles();
}

// Does its work once: it returns when there is no grid, no template child to copy, or when
// allButtons is already filled. A later call therefore neither adds copies nor wires the tiles
// again.
void ItemSelectionManager::EnsureTiles() {
    if (!tileContent || tileContent->childCount() == 0 || !allButtons.empty()) return;
    // At least one column, since the layout below divides by this number.
    const int columns = std::max(tileColumns, 1);
    engine::GameObject& first = *tileContent->child(0);
    // Copied once the screen is wired, so each copy's references point into the copy.
    while (tileContent->childCount() < BallSkins::kCount) engine::Instantiate(first, tileContent.get());
    for (std::size_t i = 0; i < tileContent->childCount(); ++i) {
        engine::GameObject& tileObject = *tileContent->child(i);
        const int ball = static_cast<int>(i);
        tileObject.setName("Ball" + std::to_string(ball));
        shop::EmptyLabelLast(&tileObject);
        if (auto* rect = tileObject.GetComponent<engine::ui::RectTransform>()) {
            const glm::vec2 size = rect->sizeDelta();
            rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            // Places the tile's middle, measured from the grid's top left, with y going down as
            // negative. Ball 8 in 6 columns is column 2, row 1: x is 170 * 2.5 = 425, and a tile
            // 200 high gets y = -(260 + 100) = -360.
            rect->setAnchoredPosition({tileStepX * (static_cast<float>(ball % columns) + 0.5f),
                                       -(tileStepY * static_cast<float>(ball / columns) + size.y * 0.5f)});
        }
        for (auto* wiring : tileObject.GetComponentsInChildren<game::content::ScreenWiring>(true)) wiring->Wire();
        // Added before the lookup below, because tile() searches allButtons.
        allButtons.emplace_back(&tileObject);
        if (ItemDetail* t = tile(ball)) {
            t->SetUp(ball);
            // Done after the wiring, so the shared preview replaces whatever picture the tile was
            // wired to.
            if (preview) t->itemImage = preview;
            t->CheckUnlocking();
        }
    }
}

void ItemSelectionManager::OnEnable() {
    const int current = engine().prefs().GetInt(MyConstants::kCurrentBallKey);
    // The size test covers a ballInfo that is not filled yet. This only restores the look of the
    // saved ball; ownership and the saved choice stay as they are.
    if (BallSkins::validIndex(current) && static_cast<std::size_t>(current) < ballInfo.size())
        ChangeMaterial(ballInfo[static_cast<std::size_t>(current)].ballTexture,
                       ballInfo[static_cast<std::size_t>(current)].ballNormalMap);
    refreshCoins();
}

// Gives null for an index outside the list, a tile object that is gone or one without an
// ItemDetail, so callers test the result.
ItemDetail* ItemSelectionManager::tile(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= allButtons.size()) return nullptr;
    const engine::GameObject* object = allButtons[static_cast<std::size_t>(index)].get();
    return object ? object->GetComponent<ItemDetail>() : nullptr;
}

void ItemSelectionManager::ChangeTexture(int index) {
    if (!BallSkins::validIndex(index)) {
        engine::Log::warning("ChangeTexture: ball " + std::to_string(index) + " is not in the catalogue; nothing changed");
        return;
    }
    const BallInfo& info = ballInfo.at(static_cast<std::size_t>(index));
    ChangeMaterial(info.ballTexture, info.ballNormalMap);
    if (ballMaterial) ballMaterial->name = info.ballName;
    // Ownership and the saved choice are written before CheckAllItemsUI, because the tiles read
    // both to choose between the select button and the selected mark.
    shop::SetOwned(index);
    engine().prefs().SetInt(MyConstants::kCurrentBallKey, index);
    shop::AddTotalUnlock();
    CheckAllItemsUI();
    // The menu folder sits above this one: its controller is reached by name.
    game::core::callOnFirst("Startobject", "ShowSelectedImageOnBallSelectionButtonFunc");
    engine::Log::info("ball " + std::to_string(index) + " owned and in use");
}

// Both maps are set together, so the new ball does not keep the surface relief of the previous
// one.
void ItemSelectionManager::ChangeMaterial(const engine::TextureDesc& texture, const engine::TextureDesc& normalMap) {
    if (!ballMaterial) return;
    ballMaterial->SetTexture(engine::Material::kMainTexture, texture);
    ballMaterial->SetTexture(engine::Material::kNormalMap, normalMap);
}

void ItemSelectionManager::CheckAllItemsUI() {
    for (std::size_t i = 0; i < allButtons.size(); ++i)
        if (ItemDetail* t = tile(static_cast<int>(i))) t->CheckUnlocking();
}

bool ItemSelectionManager::DeductTotalCoins(int amount, const std::string& feature) {
    // The sign picks the ledger call: 100 is credited and always succeeds, while -500 becomes a
    // charge of 500 whose result is returned. Zero counts as a credit. The labels are refreshed
    // even when a charge is refused.
    const bool done = amount >= 0 ? (CoinLedger::Credit(feature, amount), true) : CoinLedger::Charge(feature, -amount);
    refreshCoins();
    return done;
}

void ItemSelectionManager::AddInTotalCoins(int amount) { DeductTotalCoins(amount, shop::kFreeCoins); }

void ItemSelectionManager::refreshCoins() {
    const std::string balance = std::to_string(CoinLedger::Balance());
    shop::SetText(totalCoins, balance);
    shop::SetText(totalCoins1, balance);
}

// The end is exclusive: setRange(8, 16) covers balls 8 to 15.
void ItemSelectionManager::setRange(int begin, int end) {
    startRandomIndex = begin;
    endRandomIndex = end;
}

// Lists the free balls first and picks from that list, so one draw is enough however many are
// owned. With range 1 to 8 and balls 2 and 5 owned, it picks among 1, 3, 4, 6 and 7. The range is
// clamped to the catalogue, and an empty or reversed one gives -1.
int ItemSelectionManager::FindRandomValue() {
    std::vector<int> free;
    const int begin = std::max(startRandomIndex, 0);
    const int end = std::min(endRandomIndex, static_cast<int>(BallSkins::kCount));
    for (int i = begin; i < end; ++i)
        if (!shop::Owned(i)) free.push_back(i);
    if (free.empty()) return -1;
    randomValue = free[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(free.size())))];
    return randomValue;
}

// The pending timer is itself the record of a running draw, so this name has to match the one used
// to start and cancel it.
bool ItemSelectionManager::IsDrawing() const { return IsInvoking("RandomeItemFinding"); }

void ItemSelectionManager::noBallLeft() {
    shop::SetText(messageText, shop::kAllOwnedNotice);
    StoreSheetOverlay::Notice(shop::kAllOwnedNotice);
}

void ItemSelectionManager::UnlockRandom() {
    if (IsDrawing()) return;
    // Tested before the charge, so no coins are taken when every ball in the range is owned. The
    // value found here is just a probe; the draw picks again at each step.
    if (FindRandomValue() < 0) return noBallLeft();
    if (!DeductTotalCoins(-randomPrice, shop::kRandomBall)) return;
    counter = 0;
    Randomizing();
}

// Starts the draw without charging. UnlockRandom comes here after payment and GaveReward after a
// video, so the checks are repeated for the second path.
void ItemSelectionManager::Randomizing() {
    // One draw at a time: a second start would run two steps side by side.
    if (IsDrawing()) return;
    if (FindRandomValue() < 0) return noBallLeft();
    counter = 0;
    InvokeRepeating("RandomeItemFinding", kDrawStart, kDrawPeriod, [this] { RandomeItemFinding(); });
}

void ItemSelectionManager::RandomeItemFinding() {
    // Calls with counter 0 to 4 each highlight a ball, and the sixth call settles the draw. With a
    // start of 0.1 s and a period of 0.5 s, the highlights come at about 0.1, 0.6, 1.1, 1.6 and
    // 2.1 s and the unlock at 2.6 s.
    if (counter != kDrawSteps) {
        const int v = FindRandomValue();
        if (v < 0) {
            // Every ball of the range was taken while the draw ran.
            CancelInvoke("RandomeItemFinding");
            counter = 0;
            return noBallLeft();
        }
        // The highlight is the tile's child 0. The previous one is switched off before the new one
        // goes on, so drawing the same ball twice in a row leaves it lit.
        if (ItemDetail* t = tile(tempVal)) shop::ShowChild(t->gameObject(), 0, false);
        if (ItemDetail* t = tile(v)) shop::ShowChild(t->gameObject(), 0, true);
        tempVal = v;
        ++counter;
        return;
    }
    CancelInvoke("RandomeItemFinding");
    counter = 0;
    // The ball highlighted last is the prize. It is marked owned before SelectButtonPressed, which
    // would otherwise treat the tile as locked and try to sell it.
    shop::SetOwned(tempVal);
    if (ItemDetail* t = tile(tempVal)) {
        t->CheckUnlocking();
        t->SelectButtonPressed();
    } else {
        ChangeTexture(tempVal);
    }
}

void ItemSelectionManager::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    // A new tap replaces the request still waiting. wait1 reads the reward name when it runs, so
    // the latest one counts.
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [this] { wait1(); });
}

void ItemSelectionManager::wait1() { shop::AskRewardedAd(MyConstants::whichReward); }

bool ItemSelectionManager::inMenuScenes() const {
    const std::string& scene = engine().scenes().activeSceneName();
    return scene == scenes::kMain || scene == scenes::kSplash;
}

// Branches on the reward name stored when the video was requested, and ignores names that belong
// to neither branch. The free coins are credited after the effect has had 2 s. In the menu scenes
// the panel then closes and the bottom bar and banner return; elsewhere both are hidden at once
// and just the banner comes back.
void ItemSelectionManager::GaveReward() {
    if (MyConstants::whichReward == kUnlockBallRandomReward) return Randomizing();
    if (MyConstants::whichReward != kFreeCoinsReward) return;
    RoyalCollectingController::Play(_popPosition.get(), _dispatchPosition.get(), kFreeCoinsIcons);
    Invoke("addFreeCoins", kPanelStepDelay, [this] { AddInTotalCoins(kFreeCoins); });
    if (inMenuScenes()) {
        Invoke("wait2", kPanelStepDelay, [this] { wait2(); });
        Invoke("wait4", kPanelStepDelay, [this] { wait4(); });
    } else {
        Invoke("wait3", kPanelStepDelay, [this] { wait3(); });
        hideBanner();
        UI_Manager::Hide(panels::kBottomBarPanel);
    }
}

void ItemSelectionManager::wait2() {
    shop::Show(insufficientCoinsPanel, false);
    UI_Manager::Show(panels::kBottomBarPanel);
}

// Unlike wait2, this leaves the bottom bar hidden, as the branch that schedules it has just hidden
// it.
void ItemSelectionManager::wait3() {
    shop::Show(insufficientCoinsPanel, false);
    showBanner();
}

void ItemSelectionManager::wait4() { showBanner(); }

// Without an ad controller the banner calls do nothing, so the panel steps still run.
void ItemSelectionManager::showBanner() {
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER);
}

void ItemSelectionManager::hideBanner() {
    if (AdController* ads = AdController::instance.get()) ads->HideBannerAd(AdController::BANNER);
}

// During gameplay, closing the panel keeps the bottom bar hidden and brings the banner back after
// 0.5 s. Elsewhere the bar and the ball selection return at once and the banner follows after 2 s.
void ItemSelectionManager::CrossButtonPressed() {
    if (engine().scenes().activeSceneName() == scenes::kGameplay) {
        UI_Manager::Hide(panels::kBottomBarPanel);
        shop::Show(insufficientCoinsPanel, false);
        Invoke("banner", kLevelBannerDelay, [this] { showBanner(); });
        return;
    }
    UI_Manager::Show(panels::kBottomBarPanel);
    Invoke("banner", kPanelStepDelay, [this] { showBanner(); });
    shop::Show(ballSelectionDialogueBG, true);
    shop::Show(insufficientCoinsPanel, false);
}

void ItemSelectionManager::UnlockAllItemByInapps(const std::string& productId) {
    Purchaser* purchaser = Purchaser::Instance.get();
    if (!purchaser) {
        StoreSheetOverlay::Notice("The store is not available");
        return;
    }
    // The store may answer after this object is gone; the Ref then tests false and the callback
    // does nothing.
    engine::Ref<ItemSelectionManager> self(this);
    purchaser->BuyProductID(productId, [self] {
        if (self) self->SuccessfullyPurchased();
    });
}

// Walks allButtons, so the tiles must have been built before. Each ball is marked owned before its
// tile is redrawn, and the ball in use does not change.
void ItemSelectionManager::SuccessfullyPurchased() {
    for (std::size_t i = 0; i < allButtons.size(); ++i) {
        shop::SetOwned(static_cast<int>(i));
        if (ItemDetail* t = tile(static_cast<int>(i))) t->CheckUnlocking();
    }
}

// The text names are written separately from the member pointers, so renaming a member in C++
// leaves the name it is registered under unchanged.
void ItemSelectionManager::reflect(engine::Reflector<ItemSelectionManager>& r) {
    r.field("selectedBallIndex", &ItemSelectionManager::selectedBallIndex)
        .field("allButtons", &ItemSelectionManager::allButtons)
        .field("totalCoins", &ItemSelectionManager::totalCoins)
        .field("totalCoins1", &ItemSelectionManager::totalCoins1)
        .field("randomPrice", &ItemSelectionManager::randomPrice)
        .field("startRandomIndex", &ItemSelectionManager::startRandomIndex)
        .field("endRandomIndex", &ItemSelectionManager::endRandomIndex)
        .field("RandomUnlockButton", &ItemSelectionManager::RandomUnlockButton)
        .field("_popPosition", &ItemSelectionManager::_popPosition)
        .field("_dispatchPosition", &ItemSelectionManager::_dispatchPosition)
        .field("ballSelectionDialogueBG", &ItemSelectionManager::ballSelectionDialogueBG)
        .field("insufficientCoinsPanel", &ItemSelectionManager::insufficientCoinsPanel)
        .field("notnow", &ItemSelectionManager::notnow)
        .field("messageText", &ItemSelectionManager::messageText)
        .field("tileContent", &ItemSelectionManager::tileContent)
        .field("tileColumns", &ItemSelectionManager::tileColumns)
        .field("tileStepX", &ItemSelectionManager::tileStepX)
        .field("tileStepY", &ItemSelectionManager::tileStepY)
        .field("preview", &ItemSelectionManager::preview)
        .field("tempVal", &ItemSelectionManager::tempVal)
        .field("counter", &ItemSelectionManager::counter)
        .field("randomValue", &ItemSelectionManager::randomValue)
        .method("ChangeTexture", &ItemSelectionManager::ChangeTexture)
        .method("CheckAllItemsUI", &ItemSelectionManager::CheckAllItemsUI)
        .method("AddInTotalCoins", &ItemSelectionManager::AddInTotalCoins)
        .method("CommonBallButtonPressed", &ItemSelectionManager::CommonBallButtonPressed)
        .method("SpecialBallButtonPressed", &ItemSelectionManager::SpecialBallButtonPressed)
        .method("RareBallButtonPressed", &ItemSelectionManager::RareBallButtonPressed)
        .method("UnlockRandom", &ItemSelectionManager::UnlockRandom)
        .method("Randomizing", &ItemSelectionManager::Randomizing)
        .method("WatchAd", &ItemSelectionManager::WatchAd)
        .method("GaveReward", &ItemSelectionManager::GaveReward)
        .method("UnlockAllItemByInapps", &ItemSelectionManager::UnlockAllItemByInapps)
        .method("SuccessfullyPurchased", &ItemSelectionManager::SuccessfullyPurchased)
        .method("CrossButtonPressed", &ItemSelectionManager::CrossButtonPressed)
        .method("EnsureTiles", &ItemSelectionManager::EnsureTiles);
}
