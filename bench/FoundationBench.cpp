// Costs of the game's foundation on the main thread: the upgrade lookups the main screen makes every frame,
// a save point (written and flushed to disk before play goes on), the save document itself, and one pool
// round trip per cube.

#include "BenchTempDir.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/boot/GameRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ResManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

// A world with the shipped tables, a ResManager pooling "Cube", and a data directory of its own.
class Foundation {
public:
    // The order of the steps matters: the component types are registered and both folders set
    // before the managers are made, since the template names its components by type string and its
    // tables by paths relative to the asset root. Both members are built before this body runs, so
    // the world and the data folder already exist here.
    Foundation() {
        game::RegisterGameComponents();
        engine::Resources::SetRoot(GRIDMILL_TEST_ASSETS);
        engine::Application::SetPersistentDataPath(_data.Path());
        engine::ObjectTemplate managers(engine::Json::parse(R"({"name":"Managers","components":[
            {"type":"ConfigManager","Mission":"Config/Mission","Skin":"Config/Skin","Upgrade":"Config/Upgrade",
             "ScriptableConfig":"Config/GameTuning"},{"type":"DataManager"}]})"),
                                        "bench");
        managers.Instantiate();
        auto cube =
            std::make_shared<engine::ObjectTemplate>(engine::Json::parse(R"({"name":"Cube"})"), "cube");
        game::ResManager::I().Templates.push_back({"Cube", cube});
        game::ResManager::I().Init();
        // Replaces the whole set of levels, so only these two types have an entry and the lookups
        // start from the same state in every benchmark.
        game::DataManager::I().DataCenter.UpgradeLevel = {{game::UpgradeType::Oil, 3},
                                                          {game::UpgradeType::Fuil, 2}};
    }

private:
    engine::World _world;
    bench_support::BenchTempDir _data{"data"};
};

// One iteration is two lookups, so the reported time is for the pair, not for a single call.
void BM_FindUpgradeByType(benchmark::State& state) {
    Foundation foundation;
    game::ConfigManager& config = game::ConfigManager::I();
    for (auto _ : state) {
        // The main screen reads these two rows every frame.
        benchmark::DoNotOptimize(config.FindUpgradeByType(game::UpgradeType::Oil));
        benchmark::DoNotOptimize(config.FindUpgradeByType(game::UpgradeType::Fuil));
    }
}
BENCHMARK(BM_FindUpgradeByType);

// One iteration asks about all seven types in the array. The foundation stores levels for Oil and
// Fuil only, so the time mixes two types that have an entry with five that have none.
void BM_CheckMaxUpgradeAllTypes(benchmark::State& state) {
    Foundation foundation;
    game::DataManager& data = game::DataManager::I();
    const game::UpgradeType types[] = {game::UpgradeType::Length,    game::UpgradeType::Oil,
                                       game::UpgradeType::Power,     game::UpgradeType::Size,
                                       game::UpgradeType::Treadmill, game::UpgradeType::Fuil,
                                       game::UpgradeType::Multiplier};
    for (auto _ : state) {
        for (game::UpgradeType type : types) {
            benchmark::DoNotOptimize(data.CheckMaxUpgrade(type));
        }
    }
}
BENCHMARK(BM_CheckMaxUpgradeAllTypes);

// The loop edits nothing between saves, so each iteration pays for a save even though no field was
// changed here.
void BM_SaveData(benchmark::State& state) {
    Foundation foundation;
    game::BagDataCenter& record = game::DataManager::I().DataCenter;
    for (auto _ : state) {
        record.SaveData();
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

// Needs no Foundation, as the record is a local one and the document stays in memory.
void BM_DocumentRoundTrip(benchmark::State& state) {
    game::BagDataCenter record;
    record.AllSkin = {1, 2, 3};
    record.UpgradeLevel = {{game::UpgradeType::Length, 2}, {game::UpgradeType::Treadmill, 1}};
    for (auto _ : state) {
        std::string document = record.ToDocument();
        // A new record each time, so no iteration reads over the previous one's values; making and
        // destroying it is part of the measured time.
        game::BagDataCenter read;
        read.ReadDocument(document);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_DocumentRoundTrip);

void BM_PoolTakeAndReturn(benchmark::State& state) {
    Foundation foundation;
    game::ResManager& res = game::ResManager::I();
    // One round trip before timing leaves a cube in the pool. Each pass of the loop returns its
    // cube before the next take, so that one cube is enough and the loop measures reuse, not
    // creation.
    res.ReturnToCache(res.LoadRes("Cube"));
    for (auto _ : state) {
        res.ReturnToCache(res.LoadRes("Cube"));
    }
}
BENCHMARK(BM_PoolTakeAndReturn);

} // namespace
