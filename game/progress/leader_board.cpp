/*
 * Builds a twenty-row ranking list, fills it with drawn avatars, names and scaled points, then
 * highlights the player's row and scrolls the list to it. Awake prepares the picture and name
 * pools, Start builds the rows and fills them, and later enables refresh just the highlight, the
 * player's picture and the scroll position. The rank is read afresh from prefs by each step and
 * turned into a row index by PlayerRow. Four vectors run in parallel by row index, so they have to
 * grow together. Closing the board moves the game on to the next level.
 */
#include "game/progress/leader_board.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/economy/daily_calendar.h"
#include "game/economy/reward_balls.h"
#include "game/play/game_manager.h"

namespace {

namespace ui = engine::ui;

constexpr glm::vec4 kRowColour{0.18f, 0.22f, 0.40f, 1.0f};
constexpr glm::vec4 kHighlight{0.99f, 0.78f, 0.18f, 1.0f};
constexpr glm::vec4 kInk{0.10f, 0.10f, 0.18f, 1.0f};

}  // namespace

// Ranks count up from the bottom while rows count down from the top, so the two are mirrored: rank
// 0 gives row 19, rank 3 gives row 16 and rank 19 gives row 0. Ranks outside the range land on the
// nearest end.
int LeaderBoard::PlayerRow(int playerRank) { return kRows - 1 - std::clamp(playerRank, 0, kRows - 1); }

// The dividers grow from row to row, so for a positive p the points fall towards the bottom. With
// p = 1000, row 0 shows 1000 / 1.02 = 980 and row 19 shows 1000 / 4.9 = 204. The row is clamped
// before it indexes the table.
std::string LeaderBoard::PointsOf(int p, int row) {
    const float divider = kDividers[static_cast<std::size_t>(std::clamp(row, 0, kRows - 1))];
    return std::to_string(static_cast<long long>(std::lround(static_cast<double>(p) / divider)));
}

// The index alone fixes the look, so the same index gives the same picture. Index 1 is a checker
// in colour 1 with colour (3 + 5) % 8 = 0, repeated 3 times. The two colours of a picture never
// coincide, and kind and colour together repeat after 24 indices, which matches kAvatars. The
// index must not be negative, as it goes straight into the tables.
engine::Sprite LeaderBoard::AvatarPicture(int index) {
    static constexpr glm::vec4 kColours[] = {
        {0.95f, 0.35f, 0.35f, 1}, {0.30f, 0.65f, 0.95f, 1}, {0.40f, 0.80f, 0.45f, 1}, {0.95f, 0.75f, 0.25f, 1},
        {0.70f, 0.45f, 0.90f, 1}, {0.25f, 0.80f, 0.80f, 1}, {0.95f, 0.55f, 0.20f, 1}, {0.90f, 0.40f, 0.70f, 1},
    };
    static constexpr engine::TextureKind kKinds[] = {engine::TextureKind::Gradient, engine::TextureKind::Checker,
                                                     engine::TextureKind::Stripes};
    engine::Sprite s;
    s.name = std::string_view("avatar " + std::to_string(index));
    s.texture.kind = kKinds[index % 3];
    s.texture.primary = kColours[index % 8];
    s.texture.secondary = kColours[(index * 3 + 5) % 8];
    s.texture.repeat = 2 + index % 3;
    return s;
}

// An out-of-range value is logged and clamped for the caller, but the pref itself is left as
// stored, so the warning returns with each read.
int LeaderBoard::playerRank() const {
    const int stored = engine().prefs().GetInt(kPlayerRankKey);
    if (stored < 0 || stored > kRows - 1)
        engine::Log::warning("leaderboard: stored PlayerRank " + std::to_string(stored) + " is outside 0..19; kept inside");
    return std::clamp(stored, 0, kRows - 1);
}

void LeaderBoard::Awake() {
    // Both pools are filled just when empty, so names set beforehand through the reflected field
    // are kept.
    if (avatarList.empty())
        for (int i = 0; i < kAvatars; ++i) avatarList.push_back(AvatarPicture(i));
    if (names.empty()) {
        // A failed name load is logged and leaves the pool empty; UpdateAvatars then skips the
        // name texts and the rest of the board still works.
        try {
            names = daily_calendar::DefaultNames();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("leaderboard: ") + e.what());
        }
    }
}

void LeaderBoard::buildRows() {
    // Rows that are already present, whether wired in or built earlier, are kept, so a second call
    // adds nothing.
    if (!contentPanel || !avatarAllBlocks.empty()) return;
    // The panel must be as tall as all its rows, 20 * 96 = 1920 at the default height, because
    // SnapIt works out its scroll limit from the same product.
    ui::Place(*contentPanel, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, rowHeight * kRows}});
    // The list scrolls by drag inside its view, cut to the view's rect.
    if (engine::GameObject* view = contentPanel->parent()) {
        if (!view->GetComponent<engine::ui::ScrollRect>()) {
            auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
            scroll->content = contentPanel->GetComponent<engine::ui::RectTransform>();
        }
    }
    for (int i = 0; i < kRows; ++i) {
        // Centre of row i, measured down from the panel's top: -48 for row 0 and -1872 for row 19
        // at a row height of 96.
        const float y = -rowHeight * (static_cast<float>(i) + 0.5f);
        // The highlight has to be the first thing created in the row, since PlayerRankingSprite
        // switches child 0 on and off.
        engine::GameObject& row = ui::CreatePanel(*contentPanel, "Row" + std::to_string(i), ui::palette::kClear,
                                                  {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, y}, {-20.0f, rowHeight - 10.0f}});
        // Child 0: the player's highlight.
        ui::Image& highlight = ui::CreateImage(row, "Highlight", kHighlight, ui::Placement::Fill({-6, -6}, {-6, -6}), 22.0f);
        highlight.raycastTarget = false;
        ui::Image& back = ui::CreateImage(row, "Back", kRowColour, ui::Placement::Fill(), 18.0f);
        back.raycastTarget = false;
        // The place number belongs to the row and is written once; a change of rank moves the
        // player to another row instead of renumbering.
        ui::Text& place = ui::CreateText(row, "Place", std::to_string(i + 1), 44.0f,
                                         ui::Placement::At({0.0f, 0.5f}, {50, 0}, {80, rowHeight}));
        place.bold = true;
        ui::Image& avatar = ui::CreateImage(row, "Avatar", {1, 1, 1, 1}, ui::Placement::At({0.0f, 0.5f}, {140, 0}, {72, 72}), 36.0f);
        avatar.raycastTarget = false;
        ui::Text& name = ui::CreateText(row, "Name", "", 42.0f, ui::Placement::At({0.0f, 0.5f}, {390, 0}, {400, rowHeight}),
                                        {1, 1, 1, 1}, ui::TextAnchor::MiddleLeft);
        name.bold = true;
        ui::Text& points = ui::CreateText(row, "Points", "", 42.0f, ui::Placement::At({1.0f, 0.5f}, {-130, 0}, {220, rowHeight}),
                                          {0.99f, 0.85f, 0.30f, 1}, ui::TextAnchor::MiddleRight);
        points.bold = true;
        points.outlineColor = kInk;
        points.outlineWidth = 2.0f;
        // One entry goes into each vector per row, so index i means the same row in all four.
        avatarAllBlocks.emplace_back(&row);
        avatarImages.emplace_back(&avatar);
        pointsText.emplace_back(&points);
        nameTexts.emplace_back(&name);
    }
}

// The rows must exist before UpdateAvatars, which loops over avatarAllBlocks and would fill
// nothing.
void LeaderBoard::Start() {
    started_ = true;
    engine().prefs().SetInt(MyConstants::leaderboardPref, 1);
    buildRows();
    UpdateAvatars();
    PlayerRankingSprite();
}

void LeaderBoard::OnEnable() {
    // Enables that come before Start are skipped, as the rows may not be built yet.
    if (started_) PlayerRankingSprite();
}

void LeaderBoard::UpdateAvatars() {
    engine::Prefs& prefs = engine().prefs();
    const int completed = prefs.GetInt(MyConstants::levelCompleteCounterPref);
    // The integer division raises the base points by 100 on every second completion: 4 and 5
    // completed levels both give 1000 + 2 * 100 = 1200.
    const int p = endPoints + (completed / 2) * 100;
    const int player = PlayerRow(playerRank());
    // avatarIndex is used when it has an entry for each of the 19 other rows; otherwise every
    // picture in avatarList is a candidate.
    std::vector<int> free = avatarIndex;
    if (free.size() < static_cast<std::size_t>(kRows - 1)) {
        free.resize(avatarList.size());
        std::iota(free.begin(), free.end(), 0);
    }
    // Names are drawn from a copy, so the full list is still there for the next call.
    std::vector<std::string> pool = names;
    engine::Random& random = engine().random();
    for (int i = 0; i < static_cast<int>(avatarAllBlocks.size()) && i < kRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        // The player's row takes its picture from the ball in use and draws nothing from the two
        // pools.
        if (i == player) {
            PlayerRankingSprite();
            if (row < pointsText.size() && pointsText[row]) pointsText[row]->text = completed == 1 ? "00" : PointsOf(p, i);
            if (row < nameTexts.size() && nameTexts[row]) nameTexts[row]->text = "YOU";
            continue;
        }
        // Each drawn picture is removed from the pool, so no pool entry is used twice. An entry
        // that does not index avatarList leaves the row's picture as it was.
        if (!free.empty()) {
            randomVal = random.Range(0, static_cast<int>(free.size()));
            const int picture = free[static_cast<std::size_t>(randomVal)];
            free.erase(free.begin() + randomVal);
            if (row < avatarImages.size() && avatarImages[row] && picture >= 0 && picture < static_cast<int>(avatarList.size()))
                avatarImages[row]->sprite = avatarList[static_cast<std::size_t>(picture)];
        }
        if (row < pointsText.size() && pointsText[row]) pointsText[row]->text = PointsOf(p, i);
        if (row < nameTexts.size() && nameTexts[row] && !pool.empty()) {
            const int n = random.Range(0, static_cast<int>(pool.size()));
            nameTexts[row]->text = pool[static_cast<std::size_t>(n)];
            pool.erase(pool.begin() + n);
        }
    }
}

void LeaderBoard::PlayerRankingSprite() {
    const int rank = playerRank();
    const int player = PlayerRow(rank);
    // Every highlight is switched off first, so the old row goes dark when the rank has changed.
    for (const auto& block : avatarAllBlocks)
        if (block && block->child(0)) block->child(0)->SetActive(false);
    const auto row = static_cast<std::size_t>(player);
    // The player's avatar is the ball in use.
    if (row < avatarImages.size() && avatarImages[row])
        avatarImages[row]->sprite = reward_balls::PictureOf(engine().prefs().GetInt(MyConstants::kCurrentBallKey));
    if (row < avatarAllBlocks.size() && avatarAllBlocks[row] && avatarAllBlocks[row]->child(0))
        avatarAllBlocks[row]->child(0)->SetActive(true);
    // This is the lower edge of the player's row and the target of Scrolling. Rank 3 gives 1920 -
    // 288 = 1632, the bottom of row 16.
    endVal = static_cast<int>(rowHeight * 20.0f - rowHeight * static_cast<float>(rank));
    SnapIt();
}

void LeaderBoard::SnapIt() {
    const int rank = playerRank();
    // At rank 19 the player holds the top row and the list stays where it is.
    if (rank > kRows - 2) return;
    // The player's row sits in the middle of the visible list.
    const engine::GameObject* view = contentPanel ? contentPanel->parent() : nullptr;
    const auto* viewRect = view ? view->GetComponent<engine::ui::RectTransform>() : nullptr;
    const float visible = viewRect ? viewRect->rect().height : 0.0f;
    const float rowTop = rowHeight * static_cast<float>(PlayerRow(rank));
    // The furthest the list can scroll before its end leaves the view; it is 0 when the view is
    // taller than the list.
    const float lowest = std::max(0.0f, rowHeight * kRows - visible);
    // With a view 800 high, rank 10 is row 9 and gives 864 - 400 + 48 = 512. Rank 3 would give
    // 1184 and is held at 1920 - 800 = 1120.
    placeList(std::clamp(rowTop - visible * 0.5f + rowHeight * 0.5f, 0.0f, lowest));
}

void LeaderBoard::placeList(float y) {
    // startVal follows every placement, so Scrolling carries on from where the list was last put.
    startVal = static_cast<int>(y);
    if (!contentPanel) return;
    if (auto* rt = contentPanel->GetComponent<engine::ui::RectTransform>()) rt->setAnchoredPosition({0.0f, y});
}

void LeaderBoard::Scrolling() {
    if (startVal == endVal) {
        CancelInvoke("Scrolling");
        return;
    }
    // Each call moves two units, and a remainder of one is closed at once so that odd distances
    // also end: from 1629 to 1632 the step reaches 1631 and then jumps to 1632. The next call
    // finds both values equal and cancels the repeat.
    startVal += startVal < endVal ? 2 : -2;
    if (std::abs(startVal - endVal) < 2) startVal = endVal;
    placeList(static_cast<float>(startVal));
}

void LeaderBoard::CloseButtonPressed() {
    // The flag is cleared below, so a second press cannot raise the level number again until the
    // flag is set anew.
    if (!MyConstants::enableLeaderBoardDialogue) return;
    GameManager::currentLevelNumber += 1;
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
    MyConstants::enableLeaderBoardDialogue = false;
    UI_Manager::Show(panels::kLoading);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Show(panels::kHudBar);
}

// The strings are the names under which fields and methods are registered. avatarList is not among
// them, which is why Awake generates it.
void LeaderBoard::reflect(engine::Reflector<LeaderBoard>& r) {
    r.field("avatarImages", &LeaderBoard::avatarImages)
        .field("avatarAllBlocks", &LeaderBoard::avatarAllBlocks)
        .field("pointsText", &LeaderBoard::pointsText)
        .field("nameTexts", &LeaderBoard::nameTexts)
        .field("endPoints", &LeaderBoard::endPoints)
        .field("avatarIndex", &LeaderBoard::avatarIndex)
        .field("names", &LeaderBoard::names)
        .field("randomVal", &LeaderBoard::randomVal)
        .field("contentPanel", &LeaderBoard::contentPanel)
        .field("rowHeight", &LeaderBoard::rowHeight)
        .field("startVal", &LeaderBoard::startVal)
        .field("endVal", &LeaderBoard::endVal)
        .method("UpdateAvatars", &LeaderBoard::UpdateAvatars)
        .method("PlayerRankingSprite", &LeaderBoard::PlayerRankingSprite)
        .method("SnapIt", &LeaderBoard::SnapIt)
        .method("Scrolling", &LeaderBoard::Scrolling)
        .method("CloseButtonPressed", &LeaderBoard::CloseButtonPressed);
}
