#include "garden/tile_save_position.h"

#include <algorithm>

#include "core/prefs_values.h"
#include "garden/drag_and_drop.h"
#include "garden/garden_cam_ctrl.h"
#include "garden/garden_info.h"
#include "garden/garden_layout.h"
#include "garden/garden_rules.h"
#include "garden/tile_map_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "shell/bottom_bg_bar.h"

namespace fh {

FH_COMPONENT(TileSavePosition)

void TileSavePosition::fields(Fields& f) {
    f.required("plantTemplate", plantTemplate);
    f.field("ParentRoot", ParentRoot);
    f.field("strList", strList);
    f.field("Tile", Tile);
    f.required("tileMapCtrl", tileMapCtrl);
    f.field("Chcount", Chcount);
    f.operation("CheckTileList", this, &TileSavePosition::CheckTileList);
    f.operation("TileListSave", this, &TileSavePosition::TileListSave);
    f.operation("AllDestory", this, &TileSavePosition::AllDestory);
    f.operation("NewPlantsInstantiate", this, &TileSavePosition::NewPlantsInstantiate);
}

GameObject* TileSavePosition::root() const { return ParentRoot ? ParentRoot.get() : &gameObject(); }

std::vector<GameObject*> TileSavePosition::plants() const {
    std::vector<GameObject*> out;
    for (auto& child : root()->children())
        if (!child->isDestroyed()) out.push_back(child.get());
    return out;
}

GameObject* TileSavePosition::makePlant() {
    GameObject* plant = gameObject().scene().copy(plantTemplate.get(), root(), true);
    plant->setActive(true);
    return plant;
}

void TileSavePosition::onCreate() {
    std::string saved = savedLayoutText();
    Chcount = savedCount(saved, true);
    // Only entries that read back make plants: a damaged one is left out (and logged)
    // so that the good ones keep their places.
    std::vector<garden::LayoutEntry> entries = garden::readLayout(saved, Chcount);
    int copies = saved.empty() ? Chcount : int(entries.size());
    // A layout text that cannot be read at all makes no plants: copies without places
    // would be saved over it as plants that were never collected.
    if (saved.empty() && prefs().hasKey(tileListKey()) && !prefs().getString(tileListKey(), "?").empty()) {
        logf("garden: the saved layout text cannot be read; the garden starts without its {} plants", Chcount);
        copies = 0;
    }
    // A count with no text to go with it is damage: its copies all stand on one spot,
    // so a count far beyond any garden would stall every physics step.
    if (saved.empty() && copies > kMostPlantsWithoutLayout) {
        logf("garden: the saved count {} has no layout text; only {} plants are made", copies,
             kMostPlantsWithoutLayout);
        copies = kMostPlantsWithoutLayout;
    }
    for (int i = 0; i < copies; ++i) makePlant();
    CheckTileList();
    TileListLoad();
}

std::string TileSavePosition::savedLayoutText() const { return prefs().getString(tileListKey()); }

int TileSavePosition::savedCount(const std::string& saved, bool report) const {
    // Missing, of another kind, damaged or negative reads as -1.
    const int count = storedInt(prefs(), countKey()).value_or(-1);
    if (saved.empty()) return std::max(count, 0);
    // The game writes the count with its text, so a count that cannot be read, or none
    // for a text that holds entries, loses nothing: the text's own entries are kept.
    if (count > 0) return count;
    const int entries = int(garden::splitText(saved, ',').size());
    if (report) logf("garden: the saved plant count cannot be read; keeping the {} entries of the layout text", entries);
    return entries;
}

void TileSavePosition::TileListLoad() {
    std::string saved = savedLayoutText();
    Chcount = savedCount(saved, false);
    if (saved.empty()) {
        CheckTileList();
        return;
    }
    auto entries = garden::readLayout(saved, Chcount);
    strList.assign(entries.size(), "");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        strList[i] = std::to_string(e.x) + "." + std::to_string(e.y) + "." + std::to_string(e.number) + "." + e.kind;
    }
}

void TileSavePosition::onFirstActive() {
    TileObjectLoad();
    layoutApplied_ = true;
}

void TileSavePosition::TileObjectLoad() {
    if (prefs().getString(tileListKey()).empty()) return;
    auto children = plants();
    for (std::size_t i = 0; i < strList.size() && i < children.size(); ++i) {
        auto entry = garden::parseLayoutEntry(strList[i]);
        if (!entry) continue;
        GameObject* plant = children[i];
        plant->transform.localPosition = {float(entry->x), float(entry->y), 0};
        if (auto* info = plant->getComponent<GardenInfo>()) {
            info->Number = entry->number;
            info->StrType = entry->kind;
        }
        // the picture follows the restored kind even if the plant has already loaded one
        FindSpriteResources(entry->number, entry->kind, plant);
    }
}

void TileSavePosition::CheckTileList() {
    auto children = plants();
    strList.assign(children.size(), "");
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* plant = children[i];
        Vec3 p = plant->worldPosition();
        auto* info = plant->getComponent<GardenInfo>();
        strList[i] = garden::layoutEntryText(p.x, p.y, info ? info->Number : 0, info ? info->StrType : "");
    }
}

void TileSavePosition::TileListSave() {
    auto children = plants();
    const auto kept = static_cast<std::ptrdiff_t>(std::min(strList.size(), children.size()));
    std::vector<std::string> entries(strList.begin(), strList.begin() + kept);
    Tile = garden::joinLayout(entries);
    Chcount = int(entries.size());
    // the text and its count always go in together
    prefs().batch([&] {
        prefs().setString(tileListKey(), Tile);
        prefs().setInt(countKey(), Chcount);
    });
}

void TileSavePosition::NewPlantsInstantiate(int num, std::string type) {
    GameObject* plant = makePlant();
    if (auto* info = plant->getComponent<GardenInfo>()) {
        info->Number = num;
        info->StrType = type;
    }
    std::optional<Vec3> firstFree;
    if (!tileMapCtrl->TileMapPlaceList.empty() && tileMapCtrl->TileMapPlaceList.front())
        firstFree = tileMapCtrl->TileMapPlaceList.front()->worldPosition();
    plant->setWorldPosition(garden::newPlantPlace(firstFree));
    startTask(newPlantSave());
    markNewPlant();
}

Task TileSavePosition::newPlantSave() {
    co_await waitSeconds(0.2);
    CheckTileList();
    TileListSave();
    tileMapCtrl->TilePlaceListRemove();
}

void TileSavePosition::FindSpriteResources(int num, const std::string& type, GameObject* obj) {
    if (!obj) return;
    auto* info = obj->getComponent<GardenInfo>();
    SpriteRenderer* sprite = info ? info->Mysprite.get() : obj->getComponentInChildren<SpriteRenderer>(true);
    if (!sprite) return;
    static const std::pair<const char*, const char*> kinds[] = {
        {"F", "Flower/flower_"}, {"L", "Leaf/leaf_"}, {"C", "Cactus/cactus_"}, {"R", "Rare/rare_"}};
    for (const auto& [letter, prefix] : kinds)
        if (type.find(letter) != std::string::npos) sprite->sprite.name = prefix + std::to_string(num);
}

void TileSavePosition::AllDestory() {
    auto children = plants();
    for (std::size_t i = 1; i < children.size(); ++i) children[i]->destroy();
}

void TileSavePosition::onBackground() {
    // A plant made or dropped just before the app leaves would otherwise wait for its
    // delayed save.
    saveLayoutNow();
}

void TileSavePosition::saveLayoutNow() {
    // the layout is only written once it has been applied
    if (!layoutApplied_) return;
    CheckTileList();
    // a plant still held goes in at its pick-up place, never at a place not yet checked
    DragAndDrop* drag = DragAndDrop::instance.get();
    if (drag && drag->target) {
        auto children = plants();
        for (std::size_t i = 0; i < children.size() && i < strList.size(); ++i) {
            if (children[i] != drag->target.get()) continue;
            auto* info = children[i]->getComponent<GardenInfo>();
            strList[i] = garden::layoutEntryText(drag->StartMouseDownPos.x, drag->StartMouseDownPos.y,
                                                 info ? info->Number : 0, info ? info->StrType : "");
        }
    }
    TileListSave();
}

// The garden tab's badge tells of a plant collected while another tab is selected.
void TileSavePosition::markNewPlant() {
    GardenCamCtrl* views = GardenCamCtrl::instance.get();
    BottomBGbar* bar = views ? views->bottomBGbar.get() : nullptr;
    if (!bar) return;
    const auto& icons = bar->IconList_on;
    bool gardenSelected = icons.size() > 1 && icons[1]->activeSelf();
    if (!gardenSelected) bar->GNewmark->setActive(true);
}

}  // namespace fh
