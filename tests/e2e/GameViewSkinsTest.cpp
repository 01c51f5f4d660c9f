// The skin list of the main screen on the real skin table: every entry shows how its skin can be had, skins
// are bought for gold or by video and granted by finished runs, each gain is announced, and none is put on
// until the player chooses it.
//
// The table: 1 Steel (owned from the start), 2 Ruby 500, 3 Jade after 3 runs, 4 Amber 2500, 5 Ocean after
// 8 runs, 6 Candy 6000, 7 Lava after 15 runs, 8 Neon 12000.

#include "GameViewFixture.h"

#include "engine/ui/Image.h"
#include "game/config/ConfigManager.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/ResManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/views/GameSkinItem.h"
#include "game/views/SkinBuyView.h"

using game::UIManager;
using game::UIName;
using Lines = std::vector<std::string>;
using Ids = std::vector<int>;

namespace {

// Drives the skin list through real presses and reads the results back from the player record, the
// saved record and the entries' own controls. The constructor sets the stored record first, then
// SetUp opens the main screen and its skin list, so each test starts with the list showing. Tests
// find an entry by skin id, press it or buy it with a video, then look for the announcement, which
// Select answers.
class GameViewSkinsTest : public testing_support::GameViewFixture {
protected:
    // GoogleTest runs the constructor before SetUp, so the record is in place when the fixture
    // starts. One finished run is below the lowest count in the table, 3, so no skin is granted at
    // the opening.
    GameViewSkinsTest() { StoredRecord = R"({"Gold":500,"FirstTime":false,"GameTime":1})"; }
    void SetUp() override {
        GameViewFixture::SetUp();
        Press(*View().m_Btn_Skins);
    }
    static std::vector<game::GameSkinItem*> Entries() {
        std::vector<game::GameSkinItem*> out;
        for (engine::Transform* child : View().m_Trans_SkinPoint->Children()) {
            out.push_back(child->GetGameObject().GetComponent<game::GameSkinItem>());
        }
        return out;
    }
    // Looks up by the skin shown rather than by position, so a test keeps its meaning if the order
    // of the list changes. It returns a reference, so a missing entry is reported by throwing
    // instead of by a null result.
    static game::GameSkinItem& Entry(int id) {
        for (game::GameSkinItem* entry : Entries()) {
            if (entry->ShownSkin()->Id == id) {
                return *entry;
            }
        }
        throw std::logic_error("no entry for skin " + std::to_string(id));
    }
    // What an entry shows, read from its own bound controls: its line, the video offer with the missing gold,
    // and "locked" when it cannot be pressed.
    static std::string EntryState(const game::GameSkinItem& entry) {
        // Controls are fetched by their index in the bind list: 0 the icon, 1 the line of text, 2
        // the video offer, 3 the missing gold. Reordering that list breaks these reads. With 500
        // gold, skin 4 reads "2.50K video 2K".
        auto* controls = entry.GetComponent<game::ComponentAutoBindTool>();
        std::string state = controls->GetBindComponent<engine::Text>(1)->Content;
        if (controls->GetBindComponent<engine::RectTransform>(2)->GetGameObject().ActiveSelf()) {
            state += " video " + controls->GetBindComponent<engine::Text>(3)->Content;
        }
        if (!entry.GetComponent<engine::Button>()->Interactable) {
            state += " locked";
        }
        return state;
    }
    static Lines AllEntryStates() {
        Lines out;
        for (game::GameSkinItem* entry : Entries()) {
            out.push_back(EntryState(*entry));
        }
        return out;
    }
    // Gives null both when no SkinBuyView exists and when the one found is hidden, so a closed
    // announcement counts as none. The cast yields null for any other kind of view, which the loop
    // passes over.
    static game::SkinBuyView* Announcement() {
        for (const engine::Handle<game::AbstractUI>& view : *UIManager::_allUI) {
            if (auto* shown = dynamic_cast<game::SkinBuyView*>(view.Get())) {
                return shown->GetGameObject().ActiveInHierarchy() ? shown : nullptr;
            }
        }
        return nullptr;
    }
    // Puts the announced skin on and also closes the announcement, which later checks for its
    // absence depend on.
    void Select() { Tap("SkinBuyView/Panel/Btn_Select"); }
    void BuyWithVideo(int id) {
        ASSERT_TRUE(Entry(id).OffersVideo());
        Press(Entry(id));
        ASSERT_EQ(SdkCallCount("ShowVideo"), 1u);
        // Cleared before the answer, so that the next purchase counts its own ShowVideo call from
        // zero.
        Sdk->Calls.clear();
        AnswerVideo("success");
    }
};

TEST_F(GameViewSkinsTest, EveryEntryShowsHowItsSkinCanBeHad) {
    // The gold shown after "video" is the price less the balance of 500: 2500 leaves 2K, 6000
    // leaves 5.50K and 12000 leaves 11.50K. Ruby costs exactly 500, so it makes no video offer,
    // and skins earned by runs show progress and cannot be pressed.
    EXPECT_EQ(AllEntryStates(), (Lines{"UNLOCKED", "500", "Complete 1/3 games! locked", "2.50K video 2K",
                                       "Complete 1/8 games! locked", "6K video 5.50K",
                                       "Complete 1/15 games! locked", "12K video 11.50K"}));
    auto* icon = Entry(4).GetComponent<game::ComponentAutoBindTool>()->GetBindComponent<engine::Image>(0);
    EXPECT_EQ(icon->Sprite->GetTexture(),
              game::ResManager::I().LoadSkinIcon(*game::ConfigManager::I().GetSkinById(4)));
    EXPECT_EQ(icon->GetGameObject().GetRectTransform()->SizeDelta, icon->Sprite->Size()) << "its own size";

    // The pointers themselves are compared, so entries destroyed and built again on reopening
    // would fail even if they looked the same.
    std::vector<game::GameSkinItem*> made = Entries();
    Press(*View().m_Btn_SkinClose);
    Press(*View().m_Btn_Skins);
    EXPECT_EQ(Entries(), made) << "made once, shown again";
}

TEST_F(GameViewSkinsTest, ASkinBoughtWithTheExactPriceIsAnnouncedButNotPutOn) {
    Press(Entry(2));
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(Record().AllSkin, (Ids{1, 2}));
    EXPECT_EQ(Saved().AllSkin, (Ids{1, 2}));
    ASSERT_TRUE(Announcement());
    EXPECT_EQ(Announcement()->Data().Id, 2);
    EXPECT_EQ(Record().NowSkin, 1);
    EXPECT_EQ(EntryState(Entry(2)), "UNLOCKED");
    // The missing amount rises from 2K to 2.50K because the purchase of Ruby emptied the balance.
    // The entry was not pressed itself, so this shows that a purchase refreshes the others too.
    EXPECT_EQ(EntryState(Entry(4)), "2.50K video 2.50K")
        << "the entries are shown again with the new balance";

    Select();
    EXPECT_EQ(Record().NowSkin, 2) << "the announcement's button puts it on";
}

TEST_F(GameViewSkinsTest, PressingAnOwnedSkinPutsItOnAtOnceWithoutRebuildingThePicture) {
    engine::Transform& firstCube = *Game().CreatePoint->GetChild(0);
    engine::Vec3 cubeAt = firstCube.LocalPosition();
    // Taken before the press, since afterwards Game().Crusher() already gives the replacement.
    engine::Handle<game::CrusherBody> oldCrusher(Game().Crusher());
    Press(Entry(1));
    EXPECT_EQ(Record().NowSkin, 1);
    EXPECT_EQ(Saved().NowSkin, 1) << "saved again though unchanged";
    EXPECT_NE(Game().Crusher(), oldCrusher.Get()) << "a new crusher in the skin";
    EXPECT_EQ(firstCube.LocalPosition(), cubeAt) << "the picture stays as it was";
    EXPECT_FALSE(Announcement());
}

TEST_F(GameViewSkinsTest, AVideoTakesTheWholeBalanceTwicePerOpeningAndTooLittleGoldThenBuysNothing) {
    // The balance is 500 against a price of 2500; the video covers the other 2000 and the 500 is
    // spent, leaving 0.
    BuyWithVideo(4);
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(Record().AllSkin, (Ids{1, 4}));
    EXPECT_EQ(View().SkinAdTime, 1);
    ASSERT_TRUE(Announcement());
    EXPECT_EQ(Announcement()->Data().Id, 4);
    Select();

    // The second video works from an empty balance, so it stands for the whole 6000. It also uses
    // up the last offer of this opening.
    BuyWithVideo(6);
    EXPECT_EQ(Record().AllSkin, (Ids{1, 4, 6}));
    Select();
    EXPECT_EQ(EntryState(Entry(8)), "12K") << "two videos taken since the screen opened";
    Press(Entry(8));
    EXPECT_EQ(Record().AllSkin, (Ids{1, 4, 6}));
    EXPECT_FALSE(Announcement());
    // BuyWithVideo cleared the recorded calls, so zero here means that pressing Neon without an
    // offer did not ask for a video.
    EXPECT_EQ(SdkCallCount("ShowVideo"), 0u);

    // Reopening resets the count of videos taken but leaves the balance at 0, so the new offer
    // names the full 12K.
    Reopen();
    Press(*View().m_Btn_Skins);
    EXPECT_EQ(EntryState(Entry(8)), "12K video 12K") << "a new opening, new videos";
}

// What an entry shows besides its bound controls: the badge of the skin on the crusher and the cover of a
// skin the balance cannot pay for, as upgrade cards have it; the video badge keeps clear of the icon.
bool Marked(const game::GameSkinItem& entry, const char* part) {
    // A part that is not there counts as not shown. Because the whole hierarchy must be active,
    // the skin list has to be open when this is asked.
    engine::Transform* node = entry.GetTransform().Find(part);
    return node && node->GetGameObject().ActiveInHierarchy();
}

TEST_F(GameViewSkinsTest, TheSkinInUseIsMarkedAndTheMarkFollowsTheChoice) {
    for (game::GameSkinItem* entry : Entries()) {
        EXPECT_EQ(Marked(*entry, "InUse"), entry->ShownSkin()->Id == 1) << entry->ShownSkin()->Id;
    }
    Press(Entry(2));
    Select();
    ASSERT_EQ(Record().NowSkin, 2);
    RunFrames(1);
    EXPECT_TRUE(Marked(Entry(2), "InUse"));
    EXPECT_FALSE(Marked(Entry(1), "InUse"));
    Press(Entry(1));
    EXPECT_TRUE(Marked(Entry(1), "InUse")) << "putting an owned skin back on moves the mark back";
    EXPECT_FALSE(Marked(Entry(2), "InUse"));
}

TEST_F(GameViewSkinsTest, SkinsTheBalanceCannotPayForAreCoveredAsUpgradeCardsAre) {
    EXPECT_FALSE(Marked(Entry(1), "Block")) << "owned";
    EXPECT_FALSE(Marked(Entry(2), "Block")) << "1500 with 1500 in hand";
    EXPECT_FALSE(Marked(Entry(3), "Block")) << "granted by runs: faded as a button that cannot be pressed";
    for (int id : {4, 6, 8}) {
        EXPECT_TRUE(Marked(Entry(id), "Block")) << id;
    }
    // 4000 pays for Amber at 2500 but not for Candy at 6000, so one cover must go and the other
    // stay. The list is closed and opened again before the covers are read.
    SetGold(4000);
    Press(*View().m_Btn_SkinClose);
    Press(*View().m_Btn_Skins);
    EXPECT_FALSE(Marked(Entry(4), "Block"));
    EXPECT_TRUE(Marked(Entry(6), "Block"));
}

TEST_F(GameViewSkinsTest, TheBadgesLeaveTheIconClear) {
    engine::UiSystem& ui = world.System<engine::UiSystem>();
    auto rect = [&ui](const engine::Transform& node) {
        // The cast is unchecked, so only nodes that are RectTransforms may be passed in.
        return ui.ScreenRect(static_cast<const engine::RectTransform&>(node));
    };
    for (game::GameSkinItem* entry : Entries()) {
        engine::RectTransform::Rect icon = rect(*entry->GetTransform().Find("Img_Icon"));
        for (const char* badge : {"Trans_Ad", "InUse"}) {
            if (!Marked(*entry, badge)) {
                continue;
            }
            engine::RectTransform::Rect b = rect(*entry->GetTransform().Find(badge));
            // Two rectangles are apart when one lies wholly to a side of the other on at least one
            // axis. Touching edges count as clear: an icon from 0 to 100 and a badge starting at
            // 100 pass.
            EXPECT_TRUE(b.x >= icon.x + icon.width || b.x + b.width <= icon.x ||
                        b.y >= icon.y + icon.height || b.y + b.height <= icon.y)
                << badge << " over the icon of skin " << entry->ShownSkin()->Id;
        }
    }
    // Hidden badges are skipped above, so this makes sure that at least one video badge was really
    // measured.
    EXPECT_TRUE(Marked(Entry(4), "Trans_Ad")) << "a video offer is among them";
}

class GameViewRunSkinsTest : public GameViewSkinsTest {
protected:
    // Fifteen finished runs: Jade (3), Ocean (8) and Lava (15) are due, none granted yet.
    GameViewRunSkinsTest() { StoredRecord = R"({"FirstTime":false,"GameTime":15})"; }
    // Goes past GameViewSkinsTest::SetUp on purpose of the order: the skin list stays closed, so
    // the tests meet the grants and the announcement just as the opening of the main screen leaves
    // them.
    void SetUp() override { GameViewFixture::SetUp(); }
};

TEST_F(GameViewRunSkinsTest, SkinsDueForFinishedRunsAreGrantedInTableOrderAtTheOpeningAndEachAnnounced) {
    // Counts of 3, 8 and 15 are all reached by 15 runs, the last one exactly, so reaching the
    // count is enough.
    EXPECT_EQ(Record().AllSkin, (Ids{1, 3, 5, 7}));
    EXPECT_EQ(Saved().AllSkin, (Ids{1, 3, 5, 7}));
    ASSERT_TRUE(Announcement());
    EXPECT_EQ(Announcement()->Data().Id, 7) << "the last one stays on display";
    EXPECT_EQ(Record().NowSkin, 1);
    Select();
    Press(*View().m_Btn_Skins);
    EXPECT_EQ(EntryState(Entry(5)), "UNLOCKED");
    EXPECT_EQ(EntryState(Entry(2)), "500 video 500") << "a priced skin is never granted";
}

TEST_F(GameViewRunSkinsTest, ASkinIsGrantedAtTheOpeningAfterTheRunThatReachesItsCount) {
    // Closes the announcement left by the opening in SetUp; otherwise the check after the first
    // reopening could find that one still on display.
    Select();
    Record().AllSkin = {1};
    // Two runs are one short of Jade's three, so the first reopening grants nothing and the
    // second, at exactly three, grants it.
    Record().GameTime = 2;
    Reopen();
    EXPECT_EQ(Record().AllSkin, (Ids{1}));
    EXPECT_FALSE(Announcement());
    Record().GameTime = 3;
    Reopen();
    EXPECT_EQ(Record().AllSkin, (Ids{1, 3}));
    EXPECT_EQ(Announcement()->Data().Id, 3);
}

} // namespace
