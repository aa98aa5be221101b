// The real binary, played by clicks and swipes only: the first start's privacy question, a ball
// bought in the shop and thrown, and remove ads bought on the store sheet, across a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// Runs the game as a separate process, so the test sees it only through JSON answers. Whatever one
// run() leaves for the next has to pass through the data folder, which both share.
class BallShopFlowTest : public ::testing::Test {
protected:
    // One run of the binary on the same data folder; the answers in order.
    std::vector<Json> run(const std::vector<Json>& requests) {
        // The script lies beside the data folder and not in it, so the folder can still be absent
        // when the game first starts.
        const std::string script = dir + ".in";
        {
            // The inner scope closes the stream, which flushes the whole script to disk before the
            // shell opens it as the game's input.
            std::ofstream out(script);
            // The play buttons' own interstitial is tested on its own; this flow goes without it.
            out << R"({"cmd":"ads_profile","profile":{"formats":{"tiered_interstitial":{"fillRate":0}}}})" << '\n';
            for (const Json& r : requests) out << r.dump() << '\n';
            out << R"({"cmd":"quit"})" << '\n';
        }
        // Standard input comes from the script and standard error is dropped, so the pipe carries
        // only the game's standard output, one JSON answer per line.
        const std::string cmd = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + dir + " < " +
                                script + " 2>/dev/null";
        // If the pipe can't be opened, the empty list returned here fails the caller's size check
        // before any answer is indexed.
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::vector<Json> answers;
        if (!pipe) return answers;
        // 1 << 17 is 131072 bytes. Each fgets result is parsed on its own, so a whole answer line
        // has to fit into one read.
        char line[1 << 17];
        while (std::fgets(line, sizeof line, pipe)) answers.push_back(Json::parse(line));
        // Waits for the process to end; a crash or an error exit gives a status other than 0 and
        // fails the test.
        EXPECT_EQ(::pclose(pipe), 0);
        std::filesystem::remove(script);
        // Drops the answer to the ads_profile line, so that answers[i] belongs to requests[i]. The
        // answer to quit stays at the end, which makes the result one longer than the requests.
        if (!answers.empty()) answers.erase(answers.begin());
        for (std::size_t i = 0; i < answers.size(); ++i)
            EXPECT_TRUE(answers[i].value("ok", false)) << "answer " << i << ": " << answers[i].dump().substr(0, 400);
        // A request that was not ok is reported as a failure above but does not stop the run, so
        // the caller still gets the full list to index.
        return answers;
    }

    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
    static Json prefsGet(const std::string& key) { return {{"cmd", "prefs_get"}, {"key", key}}; }
    static Json ads() { return {{"cmd", "ads"}}; }
    // Up the screen from the ready ball, as a player throws.
    static Json throwBall() { return {{"cmd", "swipe"}, {"from", {540, 300}}, {"to", {540, 900}}, {"seconds", 0.15}}; }

    // A banner entry without a visible field counts as hidden, while a missing sdk or banner key
    // throws and so fails the test.
    static bool bannerVisible(const Json& adsAnswer) {
        for (const Json& b : adsAnswer.at("sdk").at("banner"))
            if (b.value("visible", false)) return true;
        return false;
    }
    // The showing field is null when no full-screen ad is up.
    static bool fullScreenShowing(const Json& adsAnswer) { return !adsAnswer.at("sdk").at("showing").is_null(); }

    // Absent means the folder does not exist yet, which makes the first run a true first start.
    // This member must stay above dir, which is initialized from it, and it lives for the whole
    // test, so the second run finds the first one's data.
    ScratchFolder scratch{"ballshop", ScratchFolder::Start::Absent};
    std::string dir = scratch.path();
};

TEST_F(BallShopFlowTest, PrivacyThenABallBoughtAndThrownThenRemoveAdsForGood) {
    const std::string shop = "PersistentUI/ball_selection/Shop/";
    // The numbers at the line ends are the indexes used as a[n] below. A request added or removed
    // in the middle shifts all the later ones, so the numbers, the checks and the expected size
    // have to change with it.
    const std::vector<Json> a = run({
        step(1.5),                                                                    // 0
        // The ad SDK's own consent form comes first and covers the game's question.
        click("AdOverlay/ConsentForm/Box/Consent"),                                   // 1
        step(0.2),                                                                    // 2
        click("SplashCanvas/PrivacyDialog/Dim/Box/AgreeButton"),                      // 3
        step(3.0),                                                                    // 4
        ads(),                                                                        // 5
        prefsGet("ISPrivacyPolicyManged"),                                            // 6
        // Coins as a won level would leave them (a level won by swipes takes too long here).
        {{"cmd", "prefs_set"}, {"key", "TotalScoreCounter"}, {"value", 250}},         // 7
        click("PersistentUI/BottomBarPanel/BallSelectionButton"),                     // 8
        step(0.5),                                                                    // 9
        click(shop + "Grid/Ball1"),                                                   // 10: 200 coins
        step(0.5),                                                                    // 11
        prefsGet("CurrentBall"),                                                      // 12
        prefsGet("Ball1"),                                                            // 13
        prefsGet("TotalScoreCounter"),                                                // 14
        {{"cmd", "get"}, {"object", shop + "Header/Coins/Amount"}, {"component", "Text"}, {"field", "text"}},  // 15
        click(shop + "Header/CloseButton"),                                           // 16
        step(0.2),                                                                    //    the shop shrinks away
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},  // 18
        click("PersistentUI/main_menu/PlayButton"),                                   // 19
        step(2.2),                                                                    //    its interstitial
        click("PersistentUI/episode_selection/Card/PlayButton"),                      //
        step(0.5),                                                                    //
        click("PersistentUI/level_selection/Card/List/Content/Level1"),               //
        step(2.5),                                                                    // 24
        throwBall(),                                                                  // 25
        step(0.3),                                                                    // 26
        {{"cmd", "get"}, {"object", "ThrownBall1"}, {"component", "MeshRenderer"}, {"field", "materialName"}},  // 27
        click("PersistentUI/hud_bar/RemoveAdsButton"),                                // 28
        step(0.3),                                                                    // 29
        click("StoreSheetOverlay/StoreSheet/Sheet/Buy"),                              // 30
        step(3.0),                                                                    // 31
        prefsGet("ADS_KEY"),                                                          // 32
        ads(),                                                                        // 33
        // The rest of the level: every ball thrown, then whatever end screen it reaches.
        throwBall(), step(1.5), throwBall(), step(1.5), throwBall(), step(1.5), throwBall(), step(6.0),  // 34-41
        ads(),                                                                        // 42
    });
    // 43 requests, 0 to 42, plus the answer to quit. It is an ASSERT because the checks below
    // index the list directly.
    ASSERT_EQ(a.size(), 44u);

    EXPECT_TRUE(a[5]["sdk"]["hasUserConsent"].get<bool>()) << "agreeing hands the consent to the ad SDK";
    EXPECT_EQ(a[6]["value"], 1);
    EXPECT_EQ(a[12]["value"], 1) << "the bought ball is in use";
    EXPECT_EQ(a[13]["value"], 1);
    // 250 coins less the price of 200.
    EXPECT_EQ(a[14]["value"], 50);
    EXPECT_EQ(a[15]["value"], "50") << "the shop's coin label follows the charge";
    EXPECT_EQ(a[27]["value"], "Tennis") << "the thrown ball wears the bought look";
    EXPECT_EQ(a[32]["value"], 0) << "remove ads bought";
    // Answer 33 is from 3 s after the purchase, 42 from after the last throw, so the banner must
    // go at once and also stay away once the level is over.
    EXPECT_FALSE(bannerVisible(a[33]));
    EXPECT_FALSE(bannerVisible(a[42]));
    EXPECT_FALSE(fullScreenShowing(a[42])) << "no interstitial at the level's end";

    // A new process on the same folder. This run neither answers a privacy question nor visits the
    // shop or the store sheet, so consent, ball and removed ads can only come from stored data.
    const std::vector<Json> later = run({
        step(1.0),                                                                    // 0
        ads(),                                                                        // 1
        step(3.0),                                                                    // 2
        {{"cmd", "scene"}},                                                           // 3
        click("DailyRewardsCanvas/Calendar/Card/CloseButton"),                        // 4: the daily gifts, for later
        step(0.2),                                                                    //    the card shrinks away
        click("PersistentUI/main_menu/PlayButton"),                                   // 6
        step(2.2),                                                                    // 7
        click("PersistentUI/episode_selection/Card/PlayButton"),                      // 8
        step(0.5),                                                                    // 9
        click("PersistentUI/level_selection/Card/List/Content/Level1"),               // 10
        step(2.5),                                                                    // 11
        throwBall(), step(0.3),                                                       // 12-13
        {{"cmd", "get"}, {"object", "ThrownBall1"}, {"component", "MeshRenderer"}, {"field", "materialName"}},  // 14
        step(1.2), throwBall(), step(1.5), throwBall(), step(1.5), throwBall(), step(6.0),  // 15-21
        ads(),                                                                        // 22
    });
    // 23 requests, 0 to 22, plus the answer to quit.
    ASSERT_EQ(later.size(), 24u);
    EXPECT_EQ(later[3]["name"], "2-Main") << "no privacy question on a later start";
    EXPECT_TRUE(later[1]["sdk"]["hasUserConsent"].get<bool>()) << "the stored answer reaches the SDK again";
    // Answer 1 is from one second after the start, 22 from after the last throw of the level.
    for (int i : {1, 22}) {
        EXPECT_FALSE(bannerVisible(later[static_cast<std::size_t>(i)])) << i;
        EXPECT_FALSE(fullScreenShowing(later[static_cast<std::size_t>(i)])) << i;
    }
    // No ball was chosen in this run, so the look of the first thrown ball comes from the choice
    // saved before the restart.
    EXPECT_EQ(later[14]["value"], "Tennis");
}

}  // namespace
