// The skin-unlocked screen on the real game: it announces a skin with its large icon and the "Finish"
// sound, and only its button puts the skin on the crusher.

#include "game/views/SkinBuyView.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "game/ScreenFixture.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/gameplay/SkinPart.h"

using game::UIManager;
using game::UIName;

namespace {

constexpr const char* Icon = "SkinBuyView/Panel/Img_Icon";
constexpr const char* Select = "SkinBuyView/Panel/Btn_Select";

class SkinBuyViewTest : public testing_support::ScreenFixture {
protected:
    // A run ended on the finish screen and declined: the main screen opens again, with the tabs shown
    // from the first finished run on.
    void FinishARun() {
        UIManager::Open(UIName::FinishView, 0.0f);
        RunSeconds(1);
        Tap("FinishView/Panel/Btn_Close");
    }
    // Opens the skin panel and taps the entry of skin row `index`.
    void TapSkinEntry(int index) {
        Tap("GameView/Btn_Skins");
        engine::Transform* entry =
            Node("GameView/Trans_Skin/Trans_SkinPoint")->GetTransform().GetChild(index);
        ASSERT_NE(entry, nullptr);
        world.System<engine::UiSystem>().Events().Click(*entry->GetGameObject().GetRectTransform());
        RunFrames(1);
    }
    game::SkinBuyView& Announcement() { return *Node("SkinBuyView")->GetComponent<game::SkinBuyView>(); }
    // The skin is owned, on the record and in the file, but the crusher still wears skin 1.
    void ExpectOwnedNotWorn(int id) {
        for (const game::BagDataCenter& seen : {Record(), Saved()}) {
            EXPECT_EQ(seen.AllSkin.back(), id);
            EXPECT_EQ(seen.NowSkin, 1);
        }
        EXPECT_EQ(GearMaterial(), game::ResManager::I().LoadChiLunMaterial(Skin(1)));
    }
    void ExpectWornAfterSelect(int id) {
        Tap(Select);
        EXPECT_FALSE(UIManager::GetUIActive(UIName::SkinBuyView));
        EXPECT_EQ(Saved().NowSkin, id);
        EXPECT_EQ(GearMaterial(), game::ResManager::I().LoadChiLunMaterial(Skin(id)));
    }
    game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }
    static const game::SkinData& Skin(int id) { return *game::ConfigManager::I().GetSkinById(id); }
    // The icon's size as the template lays it out.
    static engine::Vec2 AuthoredIconSize() {
        const engine::Json& root =
            engine::Resources::Load<engine::ObjectTemplate>("UI/SkinBuyView")->Description();
        const engine::Json* node = &root;
        for (const char* name : {"Panel", "Img_Icon"}) {
            for (const engine::Json& child : (*node)["children"]) {
                if (child["name"] == name) {
                    node = &child;
                }
            }
        }
        const engine::Json& size = (*node)["rect"]["sizeDelta"];
        return {size[0].get<float>(), size[1].get<float>()};
    }
    // The material on the crusher's gears: the skin it wears.
    static std::shared_ptr<engine::Material> GearMaterial() {
        return game::GameManager::I()
            .Crusher()
            ->GetGameObject()
            .GetComponentInChildren<game::ChiLun>()
            ->PartRenderer()
            ->SharedMaterial();
    }
};

TEST_F(SkinBuyViewTest, TheAnnouncementShowsTheLargeIconAtItsLaidOutSizeAndPutsNothingOn) {
    UIManager::Open(UIName::SkinBuyView, 4);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::SkinBuyView));
    EXPECT_TRUE(EffectPlaying("Finish"));
    auto* icon = Node(Icon)->GetComponent<engine::Image>();
    ASSERT_TRUE(icon->Sprite);
    EXPECT_EQ(icon->Sprite->GetTexture(), game::ResManager::I().LoadSkinIconBig(Skin(4)));
    EXPECT_EQ(Node(Icon)->GetRectTransform()->SizeDelta, AuthoredIconSize()) << "not the picture's own size";
    EXPECT_EQ(Record().NowSkin, 1);
    EXPECT_EQ(GearMaterial(), game::ResManager::I().LoadChiLunMaterial(Skin(1)));
}

TEST_F(SkinBuyViewTest, OpenedAgainWhileShownItShowsAndSelectsOnlyTheNewerSkin) {
    UIManager::Open(UIName::SkinBuyView, 2);
    UIManager::Open(UIName::SkinBuyView, 6);
    EXPECT_EQ(Node("SkinBuyView")->GetComponent<game::SkinBuyView>()->Data().Id, 6);
    EXPECT_EQ(Node(Icon)->GetComponent<engine::Image>()->Sprite->GetTexture(),
              game::ResManager::I().LoadSkinIconBig(Skin(6)));
    Tap(Select);
    EXPECT_EQ(Record().NowSkin, 6);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SkinBuyView));
}

TEST_F(SkinBuyViewTest, ASkinPayloadOfAnotherTypeIsTheCallersError) {
    EXPECT_THROW(UIManager::Open(UIName::SkinBuyView, 4.0f), std::bad_any_cast);
}

TEST_F(SkinBuyViewTest, ASkinBoughtForGoldIsAnnouncedAndOnlyPutOnWhenSelected) {
    Record().ChangeGold(static_cast<float>(Skin(2).Gold));
    FinishARun();
    TapSkinEntry(1);
    EXPECT_EQ(Record().Gold(), 0);
    ASSERT_TRUE(UIManager::GetUIActive(UIName::SkinBuyView));
    EXPECT_EQ(Announcement().Data().Id, 2);
    ExpectOwnedNotWorn(2);
    ExpectWornAfterSelect(2);
}

TEST_F(SkinBuyViewTest, ASkinBoughtWithAVideoIsAnnouncedOnceTheVideoIsWatched) {
    Record().ChangeGold(100);
    FinishARun();
    TapSkinEntry(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SkinBuyView)) << "nothing before the video is watched";
    AnswerVideo("success");
    EXPECT_EQ(Record().Gold(), 0) << "the video takes the whole balance";
    ASSERT_TRUE(UIManager::GetUIActive(UIName::SkinBuyView));
    EXPECT_EQ(Announcement().Data().Id, 2);
    ExpectOwnedNotWorn(2);
    ExpectWornAfterSelect(2);
}

TEST_F(SkinBuyViewTest, SkinsEarnedByFinishedRunsAreAnnouncedWhenTheMainScreenOpens) {
    // The eighth finished run reaches both the three-run and the eight-run skin at one opening.
    Record().GameTime = 7;
    FinishARun();
    EXPECT_EQ(Saved().AllSkin, (std::vector<int>{1, 3, 5})) << "added in table order";
    ASSERT_TRUE(UIManager::GetUIActive(UIName::SkinBuyView));
    EXPECT_EQ(Announcement().Data().Id, 5) << "the last one stays on display";
    ExpectOwnedNotWorn(5);
    ExpectWornAfterSelect(5);
}

} // namespace
