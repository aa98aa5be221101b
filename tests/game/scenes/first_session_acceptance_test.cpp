// A new player's first session on the real binary, played only through clicks and swipes: the
// tutorial, its OK, the menu, the episode and level lists, a won level with its stars and claim,
// the next level; a second start keeps the progress and the coins.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// The game under the automation driver, one request and one answer at a time.
class Game {
public:
    explicit Game(const std::string& dataDir) {
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
            (void)quiet;
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::execl(TINTOSS_BINARY, TINTOSS_BINARY, "--headless", "--automation", "--data-dir", dataDir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in_ = ::fdopen(toGame[1], "w");
        out_ = ::fdopen(fromGame[0], "r");
    }
    ~Game() {
        if (in_) {
            std::fputs("{\"cmd\":\"quit\"}\n", in_);
            std::fclose(in_);
        }
        if (out_) std::fclose(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Json ask(const Json& request) {
        if (!in_ || !out_) return Json{{"ok", false}, {"error", "no game"}};
        std::fputs((request.dump() + "\n").c_str(), in_);
        std::fflush(in_);
        std::string line;
        char buffer[1 << 16];
        while (std::fgets(buffer, sizeof buffer, out_)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') break;
        }
        if (line.empty()) return Json{{"ok", false}, {"error", "the game ended"}};
        return Json::parse(line);
    }
    void step(double seconds) { ask({{"cmd", "step"}, {"seconds", seconds}}); }
    bool click(const std::string& path) {
        const Json a = ask({{"cmd", "click"}, {"path", path}});
        EXPECT_TRUE(a.value("ok", false)) << path << ": " << a.dump();
        return a.value("ok", false);
    }
    bool open(const std::string& panel) {
        const Json answer = ask({{"cmd", "panels"}});
        for (const Json& p : answer.at("panels"))
            if (p.at("name") == panel) return p.at("open").get<bool>();
        return false;
    }
    Json pref(const std::string& key) { return ask({{"cmd", "prefs_get"}, {"key", key}}).value("value", Json()); }
    bool shown(const std::string& path) {
        const Json a = ask({{"cmd", "find"}, {"path", path}, {"inactive", true}});
        return a.value("ok", false) && !a["objects"].empty() && a["objects"][0]["activeInHierarchy"].get<bool>();
    }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

struct Point {
    double x, y, z;
};

Point pointOf(const Json& object) {
    const Json& p = object.at("position");
    return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
}

// Cans still up on the stand in front of the player.
std::vector<Point> standingCans(Game& game) {
    std::vector<Point> cans;
    const Json found = game.ask({{"cmd", "find"}, {"component", "Rigidbody"}});
    for (const Json& o : found.value("objects", Json::array())) {
        if (o.at("tag") != "tincan" || !o.at("activeInHierarchy").get<bool>()) continue;
        const Point p = pointOf(o);
        if (p.y > 0.9 && std::fabs(p.x) < 1.1 && p.z < 6.0) cans.push_back(p);
    }
    return cans;
}

// Throws at the lowest, most central cans in turn until `done`, retrying a lost level. A flick's sideways
// travel sets the ball's drift (about 1333 pixels per unit of x at unit depth); its height the
// arc, varied a little when throws keep missing.
bool playUntil(Game& game, const std::function<bool()>& done, int throws) {
    // In short steps, so a screen that opens is seen within a tenth of a second.
    const auto waitWatching = [&](int tenths) {
        for (int tenth = 0; tenth < tenths && !done(); ++tenth) game.step(0.1);
    };
    constexpr double kSidewaysPixels = 1333.0;
    constexpr double kLifts[] = {220.0, 205.0, 235.0, 250.0};
    // Nothing to throw and no screen for this long means the game is stuck, not slow.
    constexpr int kStuckWaits = 20;
    for (int k = 0, waits = 0, idle = 0; k < throws && waits < 4 * throws; ++k) {
        if (done()) return true;
        if (idle >= kStuckWaits) {
            ADD_FAILURE() << "no ball to throw and no screen open for " << idle * 0.5 << " s";
            return false;
        }
        if (game.open("level_fail")) {
            game.click("PersistentUI/level_fail/Card/RetryButton");
            game.step(3.0);
            ++waits;
            continue;
        }
        const std::vector<Point> cans = standingCans(game);
        const Json ball = game.ask({{"cmd", "find"}, {"path", "ReadyBall/Launch0"}});
        if (cans.empty() || !ball.value("ok", false) || ball["objects"].empty()) {
            waitWatching(5);
            ++waits;
            ++idle;
            --k;
            continue;
        }
        idle = 0;
        std::vector<Point> order = cans;
        std::sort(order.begin(), order.end(), [](const Point& a, const Point& b) {
            if (std::fabs(a.y - b.y) > 0.05) return a.y < b.y;
            return std::fabs(a.x) < std::fabs(b.x);
        });
        // Two throws at each can in turn, so a can the flick keeps missing does not hold it up.
        const Point aim = order[static_cast<std::size_t>(k / 2) % order.size()];
        const Json& screen = ball["objects"][0]["screen"];
        const double sx = screen[0].get<double>(), sy = screen[1].get<double>();
        const double dx = kSidewaysPixels * (aim.x - pointOf(ball["objects"][0]).x) / std::max(aim.z, 1.0);
        const Json r = game.ask({{"cmd", "swipe"}, {"from", {sx, sy}}, {"to", {sx + dx, sy + kLifts[(k / 2) % 4]}}, {"seconds", 0.1}});
        EXPECT_TRUE(r.value("ok", false)) << r.dump();
        waitWatching(15);
    }
    return done();
}

constexpr const char* kCalendarClose = "DailyRewardsCanvas/Calendar/Card/CloseButton";

void openTheFirstLevel(Game& game) {
    ASSERT_TRUE(game.click("PersistentUI/main_menu/PlayButton"));
    game.step(2.2);  // the play button's interstitial closes itself
    ASSERT_TRUE(game.open("episode_selection"));
    ASSERT_TRUE(game.click("PersistentUI/episode_selection/Card/PlayButton"));
    game.step(0.5);
    ASSERT_TRUE(game.open("level_selection"));
    ASSERT_TRUE(game.click("PersistentUI/level_selection/Card/List/Content/Level1"));
    game.step(3.0);
}

class FirstSessionTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"first-session", ScratchFolder::Start::Absent};
    std::string dir = scratch.path();
};

TEST_F(FirstSessionTest, TutorialALevelWonAndClaimedAndTheSameProgressOnTheNextStart) {
    {
        Game game(dir);
        // The play buttons' own interstitial is tested on its own; this session goes without it.
        game.ask({{"cmd", "ads_profile"}, {"profile", {{"formats", {{"tiered_interstitial", {{"fillRate", 0}}}}}}}});
        // The first run's two questions: the ad SDK's consent form, then the game's privacy dialog.
        game.step(1.5);
        ASSERT_TRUE(game.click("AdOverlay/ConsentForm/Box/Consent"));
        game.step(0.5);
        ASSERT_TRUE(game.click("SplashCanvas/PrivacyDialog/Dim/Box/AgreeButton"));
        game.step(4.0);
        ASSERT_EQ(game.pref("TotalScoreCounter"), 0);
        EXPECT_TRUE(game.shown("PersistentUI/main_menu/FirstRunFader")) << "a new player only goes forward";

        // Fresh data: the first level is the tutorial.
        openTheFirstLevel(game);
        ASSERT_TRUE(playUntil(game, [&] { return game.open("level_complete_tutorial"); }, 200));
        game.step(0.5);
        ASSERT_TRUE(game.click("PersistentUI/level_complete_tutorial/Card/OkButton"));
        game.step(1.5);
        EXPECT_FALSE(game.open("level_complete_tutorial")) << "OK takes its screens along";
        EXPECT_FALSE(game.open("tennis_ball_panel"));
        EXPECT_FALSE(game.open("hud_bar"));
        ASSERT_TRUE(game.open("episode_selection"));
        // The menu greets a returning player with the daily gifts; this one leaves them for later.
        game.step(0.5);
        if (game.shown(kCalendarClose)) {
            ASSERT_TRUE(game.click(kCalendarClose));
            game.step(0.2);  // the card shrinks away
        }
        // The menu is usable: back to it, then on to the first level again.
        ASSERT_TRUE(game.click("PersistentUI/episode_selection/Card/BackButton"));
        game.step(0.5);
        EXPECT_TRUE(game.open("main_menu"));
        EXPECT_FALSE(game.shown("PersistentUI/main_menu/FirstRunFader"));
        openTheFirstLevel(game);
        ASSERT_EQ(game.ask({{"cmd", "static_get"}, {"name", "MyConstants.environmentActive"}})["value"], "Factory");
        ASSERT_EQ(game.ask({{"cmd", "static_get"}, {"name", "GameManager.currentLevelNumber"}})["value"], 0);

        ASSERT_TRUE(playUntil(game, [&] { return game.open("level_complete"); }, 60));
        game.step(0.7);
        const std::string stars = "PersistentUI/level_complete/Card/Stars/Star";
        EXPECT_TRUE(game.shown(stars + "1/Shine"));
        EXPECT_FALSE(game.shown(stars + "3/Shine")) << "the stars come one by one";
        EXPECT_FALSE(game.shown("PersistentUI/level_complete/Card/NextButton")) << "the way on follows the claim";
        game.step(1.5);
        EXPECT_TRUE(game.shown(stars + "3/Shine"));

        ASSERT_TRUE(game.click("PersistentUI/level_complete/Card/ClaimContainer/ClaimButton"));
        EXPECT_FALSE(game.shown("PersistentUI/level_complete/Card/ClaimContainer/ClaimButton")) << "one claim per screen";
        game.step(2.7);
        EXPECT_EQ(game.pref("TotalScoreCounter"), 50);
        EXPECT_EQ(game.pref("LevelCompleteCounter"), 1);
        EXPECT_EQ(game.ask({{"cmd", "find"}, {"path", "PersistentUI/level_complete/Card/Balance/Amount"}})["objects"].size(), 1u);

        ASSERT_TRUE(game.click("PersistentUI/level_complete/Card/NextButton"));
        game.step(3.0);
        EXPECT_FALSE(game.open("level_complete"));
        EXPECT_EQ(game.ask({{"cmd", "static_get"}, {"name", "GameManager.currentLevelNumber"}})["value"], 1);
        EXPECT_EQ(game.pref("LevelManagerForFactory"), 2);
    }
    Game again(dir);
    again.step(4.0);
    EXPECT_EQ(again.pref("TotalScoreCounter"), 50);
    EXPECT_EQ(again.pref("LevelManagerForFactory"), 2);
    EXPECT_EQ(again.pref("TutorialDone"), "Yes");
    EXPECT_FALSE(again.shown("PersistentUI/main_menu/FirstRunFader"));
    const Json coins = again.ask({{"cmd", "get"}, {"object", "PersistentUI/main_menu/Coins/Amount"}, {"component", "Text"},
                                  {"field", "text"}});
    EXPECT_EQ(coins.value("value", Json()), "50") << coins.dump();
}

}  // namespace
