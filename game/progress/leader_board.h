#pragma once
// The leaderboard: twenty rows with avatars, names and points, the player's row highlighted and
// moved up one place per first level win ("PlayerRank"), the list snapped to it.
#include <array>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class LeaderBoard : public engine::Component {
    TT_COMPONENT(LeaderBoard)
public:
    static constexpr int kRows = 20;
    static constexpr const char* kPlayerRankKey = "PlayerRank";
    static constexpr std::array<float, kRows> kDividers = {1.02f, 1.1f, 1.2f, 1.3f, 1.4f, 1.45f, 1.48f, 2.5f, 2.53f, 2.56f,
                                                           2.6f,  2.63f, 2.67f, 3.7f, 3.73f, 3.76f, 3.8f, 3.82f, 4.0f, 4.9f};
    static constexpr int kAvatars = 24;

    std::vector<engine::Ref<engine::ui::Image>> avatarImages;
    std::vector<engine::Ref<engine::GameObject>> avatarAllBlocks;
    std::vector<engine::Ref<engine::ui::Text>> pointsText, nameTexts;
    int endPoints = 1000;
    std::vector<engine::Sprite> avatarList;
    std::vector<int> avatarIndex;
    std::vector<std::string> names;
    int randomVal = 0;
    engine::Ref<engine::GameObject> contentPanel;
    float rowHeight = 96.0f;
    int startVal = 0, endVal = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void UpdateAvatars();
    void PlayerRankingSprite();
    void SnapIt();
    void Scrolling();
    void CloseButtonPressed();

    // The player's row (0 at the top) for a stored "PlayerRank", kept to the 20 rows.
    static int PlayerRow(int playerRank);
    // Row i's points for P: P / divider, no decimals.
    static std::string PointsOf(int p, int row);
    // A made-up avatar picture.
    static engine::Sprite AvatarPicture(int index);

    static void reflect(engine::Reflector<LeaderBoard>& r);

private:
    int playerRank() const;
    void buildRows();
    void placeList(float y);
    bool started_ = false;
};
