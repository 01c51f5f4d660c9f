#pragma once
// The player record: all progress and settings, loaded once at start-up and changed in place. It reaches
// the save store only at the save points, through SaveData.

#include "game/core/Types.h"
#include "game/data/DataCenter.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BagDataCenter : public DataCenter {
public:
    // The balance never goes above this.
    static constexpr float MaxGold = 9999999;

    // The player's gold, 0 to MaxGold; changed only through ChangeGold.
    float Gold() const { return _gold; }
    // The current mission number, from 1 and growing past the end of the mission table.
    int Mission = 1;
    // Skins owned, in the order acquired.
    std::vector<int> AllSkin{1};
    // The skin in use.
    int NowSkin = 1;
    // True until the main screen first opens.
    bool FirstTime = true;
    // Runs finished.
    int GameTime = 0;
    // Bought level of each upgrade; an upgrade absent from the map is at level 0.
    std::map<UpgradeType, int> UpgradeLevel;
    bool Sound = true;
    bool Music = true;
    bool Vibrate = true;

    // Credits (positive) or debits (negative) gold. A debit, zero included, that would leave the balance
    // below zero is refused and changes nothing; a credit is only capped at MaxGold. Either way every
    // loaded view is told to redraw the gold. True when the change was made. Never saves.
    bool ChangeGold(float num);

    // UTF-8 with a byte-order mark, compact, members in a fixed order with "$type" last.
    std::string ToDocument() const override;
    // Any member order; absent members keep their values, unknown ones are ignored.
    void ReadDocument(std::string_view document) override;

private:
    float _gold = 0;
};

} // namespace game
