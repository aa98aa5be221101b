/*
 * Runs a ball shop screen: showing a ball stores its id in ID, and the buy, select and reward
 * steps then act on that ID. Ownership is kept through the shop helpers, coins through CoinLedger
 * and the ball in use under kCurrentBallKey, so buttons and locks only mirror those stores. Awake
 * has to fill the price list first, because its length decides which ids are valid. Enabling the
 * screen refreshes the balance, starts the staggered reveal of the pictures and shows the ball in
 * use.
 */
#include "game/economy/car_selection.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/economy/shop_common.h"
#include "game/play/ball_skins.h"

using game::play::BallSkins;

engine::Ref<CarSelection> CarSelection::instance;

void CarSelection::Awake() {
    instance = this;
    ballMaterial = BallSkins::SharedMaterial();
    // Prices already set are kept; only an empty list is filled from the catalogue. A skin not
    // unlocked by price still gets an entry, kDefaultPrice, so that ids and list positions stay in
    // step.
    if (prices.empty())
        for (const auto& skin : BallSkins::Default().skins())
            prices.push_back(skin.unlock == game::play::BallUnlock::ByPrice ? skin.price : kDefaultPrice);
    // Levels are looked up with the same id as prices, so both lists get one length. With 5 prices
    // and 3 levels, two zeros are added; surplus levels are dropped.
    levelNumberForUnlockingBall.resize(prices.size(), 0);
}

void CarSelection::OnDestroy() {
    // Clears the shared reference only while it still points here; otherwise a screen destroyed
    // late would erase the one that replaced it.
    if (instance.get() == this) instance.reset();
}

void CarSelection::Start() {
    instance = this;
    for (const auto& picture : lockImages) shop::EmptyLabelLast(picture.get());
    for (int i = 0; i < ballCount(); ++i) showLock(i, !shop::Owned(i));
    shop::Show(selectButton, true);
    shop::Show(buyButton, false);
    // Ball 0 counts as owned even without a stored key, as in OnShowCar, so the lock the loop may
    // have put on it is taken off again.
    showLock(0, false);
}

void CarSelection::OnEnable() {
    engine().clock().setTimeScale(1.0f);
    Update_Coins();
    // The reveal starts over from the first picture each time the screen is enabled. With steps of
    // 0.15 s, picture 0 appears after 0.15 s and picture 3 after 0.6 s.
    counter = 0;
    InvokeRepeating("appear", kAppearStep, kAppearStep, [this] { appearStep(); });
    OnShowCar(engine().prefs().GetInt(MyConstants::kCurrentBallKey));
}

void CarSelection::OnDisable() {
    CancelInvoke("appear");
    // The markers are hidden again here, so the next reveal has something to bring in one by one.
    for (const auto& picture : lockImages) shop::ShowChild(picture.get(), 0, false);
    counter = 0;
}

void CarSelection::appearStep() {
    // One call past the last picture ends the repeat: with 6 pictures the seventh call finds
    // counter at 6 and cancels. An empty list cancels on the first call.
    if (counter >= static_cast<int>(lockImages.size())) {
        CancelInvoke("appear");
        return;
    }
    shop::ShowChild(lockImages[static_cast<std::size_t>(counter)].get(), 0, true);
    ++counter;
}

// Ids without a picture are ignored, so callers need not compare the lengths of prices and
// lockImages.
void CarSelection::showLock(int id, bool on) {
    if (id >= 0 && id < static_cast<int>(lockImages.size())) shop::ShowChild(lockImages[static_cast<std::size_t>(id)].get(), 1, on);
}

// The id indexes prices unchecked, so it must have passed valid() before the call.
void CarSelection::setPriceText(int id) {
    if (engine::GameObject* label = shop::Child(buyButton.get(), 0))
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->text = std::to_string(prices[static_cast<std::size_t>(id)]);
}

// Exactly one of the two select buttons ends up visible, depending on whether id is the stored
// ball in use. The offers to buy, watch or reach a level are hidden, as nothing is left to unlock.
void CarSelection::showOwnedButtons(int id) {
    const bool inUse = engine().prefs().GetInt(MyConstants::kCurrentBallKey) == id;
    shop::Show(selectedButton, inUse);
    shop::Show(selectButton, !inUse);
    shop::Show(buyButton, false);
    shop::Show(levelNumber, false);
    shop::Show(watchAdButton, false);
    showLock(id, false);
}

void CarSelection::OnShowCar(int id) {
    // OnEnable passes the stored ball straight in, so a preference beyond this list ends here with
    // a warning, and ID and the buttons stay as they were.
    if (!valid(id)) {
        engine::Log::warning("CarSelection: ball " + std::to_string(id) + " is not on this screen");
        return;
    }
    setPriceText(id);
    ID = id;
    if (id == 0 || shop::Owned(id)) return showOwnedButtons(id);
    shop::Show(buyButton, true);
    shop::Show(selectButton, false);
    // A ball not owned is never shown as the one in use.
    shop::Show(selectedButton, false);
    GetPurchasedBall();
}

// An owned ball is shown as the one in use without a look at the stored preference, so the caller
// must pass the ball that really is in use.
void CarSelection::ShowBallOnStart(int id) {
    if (!valid(id)) return;
    ID = id;
    if (!shop::Owned(id)) return OnShowCar(id);
    shop::Show(selectButton, false);
    shop::Show(selectedButton, true);
    shop::Show(buyButton, false);
    shop::Show(levelNumber, false);
    shop::Show(watchAdButton, false);
    setPriceText(id);
    showLock(id, false);
}

// The three unlock methods each show their own offer and hide the other two, so no two offers are
// visible together.
void CarSelection::GetPurchasedBall() {
    shop::Show(watchAdButton, false);
    shop::Show(levelNumber, false);
    shop::Show(buyButton, true);
}

void CarSelection::GetBallByWatchingAd() {
    shop::Show(buyButton, false);
    shop::Show(levelNumber, false);
    shop::Show(watchAdButton, true);
}

void CarSelection::GetBallByLevelNumber() {
    shop::Show(buyButton, false);
    shop::Show(watchAdButton, false);
    shop::Show(levelNumber, true);
    // ID is a public field that a binding can set, so it is checked before it indexes the level
    // list.
    if (!valid(ID)) return;
    if (engine::GameObject* label = shop::Child(levelNumber.get(), 0))
        if (auto* text = label->GetComponent<engine::ui::Text>())
            text->text = "Reach Level : " + std::to_string(levelNumberForUnlockingBall[static_cast<std::size_t>(ID)]);
}

void CarSelection::OnBuyCar() {
    if (!valid(ID)) return;
    // The charge comes before any write: a refusal shows the notice and leaves ownership and the
    // ball in use unchanged.
    if (!CoinLedger::Charge(shop::kCarSelectionBuy, prices[static_cast<std::size_t>(ID)])) {
        shop::Show(insufficientCoins, true);
        return;
    }
    SetColor();
    shop::SetOwned(ID);
    engine().prefs().SetInt(MyConstants::kCurrentBallKey, ID);
    shop::AddTotalUnlock();
    Update_Coins();
    shop::Show(selectButton, true);
    shop::Show(selectedButton, false);
    shop::Show(buyButton, false);
    showLock(ID, false);
}

// Stores ID as the ball in use and applies its skin to the shared material, so everything drawn
// with that material follows. ID is not checked here; OnBuyCar and SetMaterialOfBall check it
// before they call.
void CarSelection::SetColor() {
    engine().prefs().SetInt(MyConstants::kCurrentBallKey, ID);
    if (ballMaterial) BallSkins::ApplyTo(*ballMaterial, ID);
}

// The ownership test keeps a locked ball from going into use through the select button. ID is set
// before SetColor, which works on ID, and the buttons come last because they read the preference
// SetColor has just written.
void CarSelection::SetMaterialOfBall(int id) {
    if (!valid(id) || !shop::Owned(id)) return;
    ID = id;
    SetColor();
    showOwnedButtons(id);
}

void CarSelection::WatchAd(const std::string& reward) { shop::AskRewardedAd(reward); }

// Marks the ball as owned without touching the coins or the ball in use, so the player still has
// to select it.
void CarSelection::RewardToUser() {
    if (!valid(ID)) return;
    shop::SetOwned(ID);
    UnlockedBallCallback();
}

void CarSelection::UnlockedBallCallback() {
    shop::Show(selectedButton, false);
    shop::Show(selectButton, true);
    shop::Show(buyButton, false);
    shop::Show(levelNumber, false);
    shop::Show(watchAdButton, false);
    showLock(ID, false);
}

void CarSelection::Update_Coins() { shop::SetText(totalCoins, std::to_string(CoinLedger::Balance())); }

void CarSelection::reflect(engine::Reflector<CarSelection>& r) {
    r.field("lockImages", &CarSelection::lockImages)
        .field("prices", &CarSelection::prices)
        .field("levelNumberForUnlockingBall", &CarSelection::levelNumberForUnlockingBall)
        .field("buyButton", &CarSelection::buyButton)
        .field("levelNumber", &CarSelection::levelNumber)
        .field("watchAdButton", &CarSelection::watchAdButton)
        .field("selectButton", &CarSelection::selectButton)
        .field("selectedButton", &CarSelection::selectedButton)
        .field("ID", &CarSelection::ID)
        .field("counter", &CarSelection::counter)
        .field("insufficientCoins", &CarSelection::insufficientCoins)
        .field("totalCoins", &CarSelection::totalCoins)
        .method("OnShowCar", &CarSelection::OnShowCar)
        .method("ShowBallOnStart", &CarSelection::ShowBallOnStart)
        .method("OnBuyCar", &CarSelection::OnBuyCar)
        .method("GetPurchasedBall", &CarSelection::GetPurchasedBall)
        .method("GetBallByWatchingAd", &CarSelection::GetBallByWatchingAd)
        .method("GetBallByLevelNumber", &CarSelection::GetBallByLevelNumber)
        .method("GetUnlockButtons", &CarSelection::GetUnlockButtons)
        .method("SetColor", &CarSelection::SetColor)
        .method("SetMaterialOfBall", &CarSelection::SetMaterialOfBall)
        .method("SelectShown", &CarSelection::SelectShown)
        .method("WatchAd", &CarSelection::WatchAd)
        .method("RewardToUser", &CarSelection::RewardToUser)
        .method("UnlockedBallCallback", &CarSelection::UnlockedBallCallback)
        .method("Update_Coins", &CarSelection::Update_Coins);
}
