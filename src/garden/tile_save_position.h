#pragma once
// The layout keeper on the garden root: makes a plant for each new plant, saves every
// plant's place, number and kind as one text, and rebuilds the garden from it.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/task.h"

namespace fh {

class TileMapCtrl;

class TileSavePosition : public Component {
public:
    Ref<GameObject> plantTemplate;
    Ref<GameObject> ParentRoot;
    std::vector<std::string> strList;
    std::string Tile;
    Ref<TileMapCtrl> tileMapCtrl;
    int Chcount = 0;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onBackground() override;

    void NewPlantsInstantiate(int num, std::string type);
    void CheckTileList();
    void TileListSave();
    void TileListLoad();
    void TileObjectLoad();
    static void FindSpriteResources(int num, const std::string& type, GameObject* obj);
    void AllDestory();
    // Saves the layout at once (a plant still held at its pick-up place); nothing before
    // the saved layout has been applied.
    void saveLayoutNow();

    // Plants made for a stored count that comes without a layout text; far more than
    // the book holds.
    static constexpr int kMostPlantsWithoutLayout = 100;

    std::string tileListKey() const { return "TileList" + key; }
    std::string countKey() const { return "ObjChildCount" + key; }

private:
    Task newPlantSave();
    std::string savedLayoutText() const;
    // The stored plant count, or the number of entries of `saved` when it cannot be
    // read (logged when `report`).
    int savedCount(const std::string& saved, bool report) const;
    void markNewPlant();
    GameObject* root() const;
    GameObject* makePlant();
    std::vector<GameObject*> plants() const;

    std::string key = "Fernhollow";
    bool layoutApplied_ = false;
};

}  // namespace fh
