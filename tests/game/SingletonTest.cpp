/*
 * Checks how a Singleton is found, created, replaced and forgotten. Two small components are
 * registered by name so that scene files written by the tests can hold them. I() makes an instance
 * when there is none, while Registered() looks without making one, so the tests ask Registered()
 * first whenever they need to see an empty slot. Objects that were destroyed are judged after a
 * headless frame has run.
 */
#include "GameTestWorld.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "game/core/Singleton.h"
#include "game/data/DataManager.h"

#include <algorithm>

using engine::GameObject;
using game::Singleton;

namespace {

// Tag tells instances apart: a scene sets it through Read, and a freshly made one keeps 0. Inits
// shows whether anything called Init.
struct ProbeManager : Singleton<ProbeManager> {
    int Tag = 0;
    int Inits = 0;
    void Init() override { ++Inits; }
    void Read(engine::FieldReader& reader) override { reader.Read("tag", Tag); }
};

struct Marker : engine::Behaviour {};

class SingletonTest : public game_tests::GameTestWorld {
protected:
    SingletonTest() {
        engine::ComponentRegistry::Add<ProbeManager>("ProbeManager");
        engine::ComponentRegistry::Add<Marker>("Marker");
    }
    // Counts through the whole world, because GameObject::Find returns a single object and would
    // hide a second carrier of the same name.
    long CountNamed(const std::string& name) const {
        const auto& objects = World.Objects();
        return std::count_if(objects.begin(), objects.end(),
                             [&](const auto& o) { return o->Name() == name; });
    }
};

TEST_F(SingletonTest, ADuplicateInALaterSceneRemovesOnlyItselfAndTheFirstSurvives) {
    Assets.Write("Scenes/Start.json", R"({"objects":[{"name":"Managers","components":[
        {"type":"ProbeManager","tag":1}]}]})");
    Assets.Write("Scenes/Next.json", R"({"objects":[{"name":"MoreManagers","components":[
        {"type":"Marker"},{"type":"ProbeManager","tag":2}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Start"));
    ProbeManager& first = ProbeManager::I();
    EXPECT_EQ(first.Tag, 1);

    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Next"));
    // Gives the duplicate's removal a frame to complete before the object is inspected.
    World.RunHeadlessFrame();
    EXPECT_EQ(&ProbeManager::I(), &first);
    EXPECT_EQ(first.Name(), "Managers") << "the first one's object survived the load";
    GameObject* more = GameObject::Find("MoreManagers");
    ASSERT_NE(more, nullptr) << "the duplicate's object stays";
    EXPECT_EQ(more->GetComponent<ProbeManager>(), nullptr);
    EXPECT_NE(more->GetComponent<Marker>(), nullptr) << "and so do its other components";
    EXPECT_EQ(first.Inits, 0) << "only the start-up sequence calls Init";
}

TEST_F(SingletonTest, AskingWithNoneInTheSceneMakesOneCarrierNamedAfterTheType) {
    game::DataManager& data = game::DataManager::I();
    // Asking again must return the same address, and the count of 1 below shows that no second
    // carrier was made on the way.
    EXPECT_EQ(&game::DataManager::I(), &data);
    EXPECT_EQ(data.Name(), "DataManager");
    EXPECT_EQ(CountNamed("DataManager"), 1);
    EXPECT_TRUE(data.GetGameObject().SurvivesSceneLoads());

    EXPECT_EQ(ProbeManager::I().Name(), "ProbeManager") << "namespaces are not part of the name";
    EXPECT_EQ(CountNamed("ProbeManager"), 1);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedOnTheNextUse) {
    ProbeManager* first = &ProbeManager::I();
    GameObject::Destroy(&first->GetGameObject());
    // Destruction is deferred, so the instance is gone once this frame has run.
    World.RunHeadlessFrame();
    // Has to come before the call to I(), which would fill the empty slot again.
    EXPECT_EQ(ProbeManager::Registered(), nullptr);
    ProbeManager& second = ProbeManager::I();
    EXPECT_EQ(CountNamed("ProbeManager"), 1);
    EXPECT_EQ(ProbeManager::Registered(), &second);
}

TEST_F(SingletonTest, AnInstanceFromAnEndedWorldReadsAsEmpty) {
    {
        // While this inner world lives it is the current one, so the instance tagged 7 is created
        // there and dies with it at the closing brace. The fixture's world is then current again,
        // and the new instance has to start from Tag 0 inside it.
        engine::World earlier;
        ProbeManager::I().Tag = 7;
    }
    EXPECT_EQ(ProbeManager::Registered(), nullptr);
    ProbeManager& fresh = ProbeManager::I();
    EXPECT_EQ(fresh.Tag, 0);
    EXPECT_EQ(&fresh.GetGameObject().GetWorld(), &World);
}

} // namespace
