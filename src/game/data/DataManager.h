#pragma once
// Owner of the player record, and the rules that read it: upgrade levels, the money text, upgrade limits.

#include "game/core/Singleton.h"
#include "game/core/Types.h"
#include "game/data/BagDataCenter.h"

#include <string>

namespace game {

class DataManager : public Singleton<DataManager> {
public:
    // The player record; every part of the game reads and changes this one object in place.
    BagDataCenter DataCenter;

    // Loads the stored record, or keeps the first-run one when nothing usable is stored, and brings values
    // the tables do not serve back into range.
    void Init() override;
    // Whether Init has read the stored record: before that, DataCenter is only the first-run record, and
    // writing it would put a saved game's progress over.
    bool RecordLoaded() const { return _recordLoaded; }
    // The bought level of an upgrade; 0 when never bought.
    int GetLevel(UpgradeType upgradeType) const;
    // Gold as the screens show it: "12.50", "1.50K", "10M" (a fraction of exactly .00 is dropped).
    static std::string GetShowMoney(float num);
    // True when the upgrade cannot be bought further: the level upgrades are limited by the current
    // mission's row, the in-game ones by their table (a next price of 0); None is always at its maximum.
    bool CheckMaxUpgrade(UpgradeType upgradeType) const;
    // Buys the next level of an upgrade: charged its price unless `v` (paid by a rewarded video), then
    // levelled, reported, saved and shown on the main screen; an in-game upgrade also replays its effect.
    // Refused without enough gold, when nothing but the gold display changes. Does not test the maximum.
    void UpgradeSkill(UpgradeType upgradeType, bool v);
    // Puts skin `id` on the crusher: the choice is saved and the crusher rebuilt in place, the picture left
    // as it is.
    void ChangeSkin(int id);

private:
    bool _recordLoaded = false;
    // A new record of type T, read over from the save store's entry named after T when there is one. A
    // document that cannot be read (damaged, of the wrong kind, over 64 KiB) is logged, moved aside under a
    // new name and gives the new record.
    template <class T>
    static T LoadSingleData();
};

} // namespace game
