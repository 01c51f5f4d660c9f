/*
 * Loads a scene, probes its assets and gathers what is wrong as lines of text. CheckAssets
 * installs LoadLines as the log sink, loads the scene and runs CheckLoadedScene, whose helpers
 * each append to one shared list. CheckPool goes first because the keys it returns are what
 * CheckMissions compares reward values with. Templates are tested by instantiating them in the
 * current world, inspecting the copy and destroying it, and the destroyed objects are flushed
 * while the sink is still in place. Sound problems go to the harmless list, the others to the
 * faults.
 */
#include "game/boot/AssetCheck.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Texture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/config/ConfigCheck.h"
#include "game/config/ConfigManager.h"
#include "game/core/NumberText.h"
#include "game/core/Types.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/ConveyorBelt.h"
#include "game/gameplay/Crusher.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/AbstractUI.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace game {

namespace {

using Problems = std::vector<std::string>;

// These upgrades are capped by the mission rows, so CheckUpgrades knows their highest level in
// advance. The in-game ones below have no such cap and are followed until a row priced 0.
const UpgradeType LevelUpgrades[] = {UpgradeType::Length, UpgradeType::Oil, UpgradeType::Power,
                                     UpgradeType::Size};
const UpgradeType InGameUpgrades[] = {UpgradeType::Treadmill, UpgradeType::Fuil, UpgradeType::Multiplier};

int MissionLimit(const MissionData& m, UpgradeType type) {
    switch (type) {
    case UpgradeType::Length:
        return m.Length;
    case UpgradeType::Oil:
        return m.Oil;
    case UpgradeType::Power:
        return m.Power;
    // Size is handled by the default, which would also catch an unrelated type, so pass only the
    // types in LevelUpgrades.
    default:
        return m.Size;
    }
}

// The first matching row wins. The result points into the table, so it is valid only while
// dataArray is unchanged; null means there is no such row.
const UpgradeData* FindRow(const Upgrade& table, UpgradeType type, int level) {
    for (const UpgradeData& row : table.dataArray) {
        if (row.Type == static_cast<int>(type) && row.Level == level) {
            return &row;
        }
    }
    return nullptr;
}

void CheckPicture(const MissionData& m, int cubeSize, Problems& out) {
    std::string path = ResManager::PicPath(m);
    auto picture = engine::Resources::Load<engine::Texture>(path);
    // With a cubeSize of 50 each side needs at least 800 - 50 + 1 = 751 pixels, so a side of 750
    // is reported. A cubeSize of 0 or less skips the size test and leaves only the loading test.
    int needed = 800 - cubeSize + 1;
    if (!picture) {
        out.push_back("mission " + std::to_string(m.Id) + ": picture " + path + " is missing or unreadable");
    } else if (cubeSize > 0 && (picture->Width() < needed || picture->Height() < needed)) {
        out.push_back("mission " + std::to_string(m.Id) + ": picture " + path + " is smaller than " +
                      std::to_string(needed) + " pixels a side");
    }
}

void CheckMissions(const ConfigManager& config, const std::set<std::string>& poolKeys, Problems& out) {
    const Mission& table = config.MissionTable();
    const std::string& file = config.Paths().Mission;
    if (table.dataArray.empty()) {
        out.push_back(file + ": no rows");
    }
    // Ids have to run from 1 to the number of rows without a gap: with three rows, ids 1, 2 and 3
    // are each looked up. An empty table yields just the line above, since neither loop then runs.
    for (int id = 1; id <= static_cast<int>(table.dataArray.size()); ++id) {
        if (!config.GetMissionById(id)) {
            out.push_back(file + ": no row with id " + std::to_string(id));
        }
    }
    for (const MissionData& m : table.dataArray) {
        std::string name = file + ": mission " + std::to_string(m.Id);
        if (m.Rewardnum.size() < 2) {
            out.push_back(name + ": rewardnum needs two elements");
        }
        if (m.Rewardgold.empty() || m.Rewardgold.size() != m.Rewardweight.size()) {
            out.push_back(name + ": rewardgold and rewardweight need the same, non-zero length");
        }
        // Starting from 0LL keeps the running total in long long, so large weights do not overflow
        // an int. An empty weight list sums to 0 and is reported here as well as by the length
        // test.
        if (std::accumulate(m.Rewardweight.begin(), m.Rewardweight.end(), 0LL) <= 0) {
            out.push_back(name + ": the reward weights sum to 0");
        }
        for (float gold : m.Rewardgold) {
            // The comparison is between texts: CheckPool accepts a gold template only if its
            // value, put through the same ShortFloatText, equals its key. A reward therefore
            // matches when both numbers format alike.
            if (!poolKeys.count(ShortFloatText(gold))) {
                out.push_back(name + ": no pool template for the gold value " + ShortFloatText(gold));
            }
        }
        CheckPicture(m, config.SOConfig().CubeSize, out);
    }
}

void CheckSkins(const ConfigManager& config, Problems& out) {
    // Collects the ids seen so far. insert reports false in second for an id already present,
    // which finds duplicates, and the finished set answers the question about id 1 after the loop.
    std::set<int> ids;
    for (int i = 0; i < config.SkinCount(); ++i) {
        const SkinData& skin = config.GetSkinByIndex(i);
        if (!ids.insert(skin.Id).second) {
            out.push_back(config.Paths().Skin + ": id " + std::to_string(skin.Id) + " appears twice");
        }
        for (const std::string& path : {ResManager::SkinIconPath(skin), ResManager::SkinIconBigPath(skin)}) {
            if (!engine::Resources::Load<engine::Texture>(path)) {
                out.push_back("skin " + std::to_string(skin.Id) + ": icon " + path + " is missing");
            }
        }
        if (!engine::Resources::Load<engine::ObjectTemplate>(ResManager::SkinHeadPath(skin))) {
            out.push_back("skin " + std::to_string(skin.Id) + ": head model " +
                          ResManager::SkinHeadPath(skin) + " is missing");
        }
        for (const std::string& path :
             {ResManager::ChiLunMaterialPath(skin), ResManager::PipeMaterialPath(skin)}) {
            if (!engine::Resources::Load<engine::Material>(path)) {
                out.push_back("skin " + std::to_string(skin.Id) + ": material " + path + " is missing");
            }
        }
    }
    if (!ids.count(1)) {
        out.push_back(config.Paths().Skin + ": no skin with id 1 (the first-run skin)");
    }
}

// A vehicle copy must have what CrusherBody and the level expect of it.
void CheckVehicle(const std::string& path, Problems& out) {
    auto vehicle = engine::Resources::Load<engine::ObjectTemplate>(path);
    if (!vehicle) {
        out.push_back("vehicle template " + path + " is missing");
        // Nothing further can be tested without a template, so this returns early; the later tests
        // do not stop at the first problem, so one run lists them together.
        return;
    }
    engine::GameObject* copy = vehicle->Instantiate();
    // The force is searched for in the whole copy, and the node found carrying it is taken as the
    // drive node. The rigid body and collider must sit on that same node, not elsewhere in the
    // vehicle.
    engine::ConstantForce* drive = copy->GetComponentInChildren<engine::ConstantForce>();
    if (!copy->GetComponent<CrusherBody>()) {
        out.push_back(path + ": no CrusherBody on its root");
    }
    if (!drive) {
        out.push_back(path + ": no constant force (drive node)");
    } else {
        engine::GameObject& node = drive->GetGameObject();
        if (!node.GetComponent<engine::Rigidbody>() || !node.GetComponent<engine::CapsuleCollider>()) {
            out.push_back(path + ": the drive node needs a rigid body and a capsule collider");
        }
        if (node.GetTransform().ChildCount() == 0) {
            out.push_back(path + ": the drive node has no head holder (first child)");
        }
    }
    if (!copy->GetComponentInChildren<Crusher>()) {
        out.push_back(path + ": no crushing zone");
    }
    // The copy exists only for inspection. CheckAssets flushes destroyed objects once the checks
    // are over.
    engine::GameObject::Destroy(copy);
}

void CheckUpgrades(const ConfigManager& config, Problems& out) {
    const Upgrade& table = config.UpgradeTable();
    const std::string& file = config.Paths().Upgrade;
    for (UpgradeType type : LevelUpgrades) {
        // The highest limit over the missions decides how many rows are needed. Oil limits of 3, 5
        // and 4 give a maximum of 5, so levels 0 to 5 must each have a row. With no missions, only
        // level 0 is asked for.
        int max = 0;
        for (const MissionData& m : config.MissionTable().dataArray) {
            max = std::max(max, MissionLimit(m, type));
        }
        for (int level = 0; level <= max; ++level) {
            const UpgradeData* row = FindRow(table, type, level);
            if (!row) {
                out.push_back(file + ": no " + std::string(UpgradeTypeName(type)) + " row for level " +
                              std::to_string(level));
            } else if (type == UpgradeType::Length) {
                // A Length row's Parm names the vehicle template, so the text made by
                // ShortFloatText must match the file name under Saw/. The vehicle is checked once
                // for each level that uses it.
                CheckVehicle("Saw/" + ShortFloatText(row->Parm), out);
            }
        }
    }
    for (UpgradeType type : InGameUpgrades) {
        int level = 0;
        const UpgradeData* row = FindRow(table, type, level);
        // Climbs one level at a time until a row is missing or costs nothing. Prices 10, 20, 0
        // stop at level 2 with a row in hand, which passes; without that third row the loop stops
        // at level 2 with null, and level 2 is reported.
        while (row && row->Gold != 0) {
            row = FindRow(table, type, ++level);
        }
        if (!row) {
            out.push_back(file + ": no " + std::string(UpgradeTypeName(type)) + " row for level " +
                          std::to_string(level) + " (the rows must reach a level priced 0)");
        }
    }
}

// The template is dereferenced without a test, so the caller must rule out null first, as
// CheckPool does.
void CheckCubeTemplate(const PoolEntry& entry, Problems& out) {
    engine::GameObject* copy = entry.Template->Instantiate();
    if (!copy->GetComponent<engine::MeshRenderer>()) {
        out.push_back("pool key Cube: its template has no mesh renderer");
    }
    engine::GameObject::Destroy(copy);
}

std::set<std::string> CheckPool(const ResManager& res, Problems& out) {
    std::set<std::string> keys;
    for (const PoolEntry& entry : res.Templates) {
        // The key is recorded before the template is tested. A missing template is then reported
        // once here, and not again by each mission that pays out that value.
        keys.insert(entry.Key);
        if (!entry.Template) {
            out.push_back("pool key " + entry.Key + ": template is missing");
            continue;
        }
        if (entry.Key == "Cube") {
            CheckCubeTemplate(entry, out);
            continue;
        }
        engine::GameObject* copy = entry.Template->Instantiate();
        auto* gold = copy->GetComponent<AddGold>();
        // The key of a gold entry doubles as its worth, so the component's value has to format to
        // exactly the key's text. The null test comes first because value is read through the
        // pointer.
        if (!gold || ShortFloatText(gold->value) != entry.Key) {
            out.push_back("pool key " + entry.Key + ": its template is not a gold pop-up worth " + entry.Key);
        }
        engine::GameObject::Destroy(copy);
    }
    if (!keys.count("Cube")) {
        out.push_back("pool: no template under the key Cube");
    }
    return keys;
}

// The scene objects the level reaches through its manager's fields.
void CheckLevelFields(const std::string& scene, Problems& out) {
    GameManager& game = GameManager::I();
    // Each flag is worked out as the table is built. For virtualCamera the size is tested before
    // element 1 is read, which keeps a short list from being indexed past its end; element 0 is
    // not checked.
    const std::pair<const char*, bool> fields[] = {
        {"GoldTrigger", game.GoldTrigger.Get() != nullptr},
        {"YouXiang", game.YouXiang.Get() != nullptr},
        {"ConveyorBelt", game.ConveyorBelt.Get() != nullptr},
        {"GoldChange", game.GoldChange.Get() != nullptr},
        {"CrusherPoint", game.CrusherPoint.Get() != nullptr},
        {"CreatePoint", game.CreatePoint.Get() != nullptr},
        {"JoyStick", game.JoyStick.Get() != nullptr},
        {"virtualCamera", game.virtualCamera.size() > 1 && game.virtualCamera[1].Get() != nullptr},
    };
    for (const auto& [name, present] : fields) {
        if (!present) {
            out.push_back(scene + ": GameManager." + name + " names no object of the right kind");
        }
    }
}

// Every view the registry can open: a template under UI/ whose root is a UI node carrying its view.
void CheckViews(Problems& out) {
    // The names are written out by hand, so a new view is checked only once it is added here.
    for (UIName name : {UIName::GameView, UIName::FinishView, UIName::LevelFinishView, UIName::SettingView,
                        UIName::SkinBuyView, UIName::OnlineView}) {
        std::string path = "UI/" + std::string(UINameText(name));
        auto view = engine::Resources::Load<engine::ObjectTemplate>(path);
        if (!view) {
            out.push_back("view template " + path + " is missing or unreadable");
            continue;
        }
        engine::GameObject* copy = view->Instantiate();
        if (!copy->GetRectTransform() || !copy->GetComponent<AbstractUI>()) {
            out.push_back(path + ": no UI node with a view on its root");
        }
        engine::GameObject::Destroy(copy);
    }
}

void CheckFont(Problems& out) {
    const char* path = "Fonts/DejaVuSans";
    if (!engine::Resources::Load<engine::Font>(path)) {
        out.push_back(std::string("font ") + path + " is missing or unreadable");
    }
}

void CheckSounds(const AudioManager& audio, Problems& out) {
    std::set<std::string> names;
    for (const auto& clip : audio.audioClipArray) {
        // Empty slots are skipped instead of dereferenced. A clip counts by its name, so its
        // position in the array does not matter.
        if (clip) {
            names.insert(clip->Name());
        }
    }
    for (const char* name :
         {"BGM", "Cut2", "Cut3", "Cut4", "Cut5", "Gold1", "Gold2", "Gold3", "Finish", "UI_Btn"}) {
        if (!names.count(name)) {
            out.push_back(std::string("sound clip ") + name + " is missing");
        }
    }
}

// Loaders log what they refuse (a damaged file, a value of the wrong kind, an unknown component) and go
// on; while the check runs, those lines are problems. Sound lines are the harmless ones.
class LoadLines {
public:
    LoadLines() {
        // While this object lives, log lines go only here: they are not passed on to the previous
        // sink, and Info lines are dropped. The lambda writes into this object's lists through the
        // captured pointer.
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) {
                (IsAboutSound(line) ? Harmless : Faults).emplace_back(line);
            }
        });
    }
    // Puts the earlier sink back, so no log call can reach the lists after they are gone.
    ~LoadLines() { engine::Log::SetSink(_previous); }
    // The sink holds this object's address, so a copy would not receive lines and its destructor
    // would reset the sink a second time. Declaring these also keeps the compiler from generating
    // moves.
    LoadLines(const LoadLines&) = delete;
    LoadLines& operator=(const LoadLines&) = delete;

    Problems Faults;
    Problems Harmless;

private:
    static bool IsAboutSound(std::string_view line) {
        // A line is about sound if it begins with "Audio:" or mentions the audioClipArray field
        // anywhere, which covers a complaint about loading that list.
        return line.starts_with("Audio:") || line.find("audioClipArray") != std::string_view::npos;
    }
    engine::Log::Sink _previous;
};

void Append(Problems& to, const Problems& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void CheckLoadedScene(const std::string& scene, Problems& out) {
    // Must precede CheckMissions, which needs the keys. The order of the remaining checks only
    // sets the order of the reported lines.
    std::set<std::string> poolKeys = CheckPool(ResManager::I(), out);
    ConfigManager& config = ConfigManager::I();
    CheckTableValues(config, out);
    CheckMissions(config, poolKeys, out);
    CheckSkins(config, out);
    CheckUpgrades(config, out);
    CheckLevelFields(scene, out);
    CheckViews(out);
    CheckFont(out);
}

} // namespace

AssetProblems CheckAssets(const std::string& scene) {
    AssetProblems problems;
    Problems found;
    {
        // The block limits how long the log is captured. The lists are copied out before it
        // closes, because they die with this object.
        LoadLines lines;
        // The checks reach the managers through their I() accessors, so they run only after the
        // scene has loaded. A failed load gives one line of its own, along with whatever the
        // loaders logged.
        if (engine::SceneManager::LoadScene(scene)) {
            CheckLoadedScene(scene, found);
            CheckSounds(AudioManager::I(), problems.Harmless);
        } else {
            found.push_back("scene " + scene + " cannot be loaded");
        }
        // Done before the captured lines are copied, so a warning logged while the copies are torn
        // down is still counted.
        engine::World::Current().FlushDestroyed();
        Append(problems.Faults, lines.Faults);
        Append(problems.Harmless, lines.Harmless);
    }
    // Logged lines come before the checks' findings, so a loader's reason for refusing a file
    // stands above the "missing" line it leads to.
    Append(problems.Faults, found);
    return problems;
}

} // namespace game
