#pragma once
// The roulette's slices and the weighted choice among them.
#include <string>
#include <vector>

#include "platform/fields.h"

namespace fh {

// One slice of the wheel.
struct BonusItem {
    int ID = 0;                     // the slice's number; the choice does not use it
    float ProbabilityPercent = 0;   // its chance in percent
    float Angle = 0;                // where it sits on the wheel, in degrees
    float Percent() const { return ProbabilityPercent / 100.f; }
    // Slices order by their chance.
    bool operator<(const BonusItem& other) const { return Percent() < other.Percent(); }
};

class ProbabilityController {
public:
    // Sorts the slices by chance, highest first, and returns the index of the chosen
    // one in that order. `unit` is the random draw in [0, 1].
    static int ChoiceRandom(std::vector<BonusItem>& items);
    static int ChoiceRandom(std::vector<BonusItem>& items, float unit);
    // The weighted choice over plain probabilities; throws when they add up to more than 1.
    static int GetRandom(const std::vector<float>& probabilities);
    static int GetRandom(const std::vector<float>& probabilities, float unit);
    // The slices' chances added as the choice adds them (highest first); above 1, every
    // choice among them fails.
    static float totalPercent(std::vector<BonusItem> items);
};

// A slice in the scene: {"ID": 1, "ProbabilityPercent": 40, "Angle": 60}.
template <>
struct FieldCodec<BonusItem> {
    static std::string kind() { return "{ID, ProbabilityPercent, Angle}"; }
    static void load(const nlohmann::json& j, BonusItem& v, LoadContext&) {
        v.ID = j.value("ID", 0);
        v.ProbabilityPercent = j.at("ProbabilityPercent").get<float>();
        v.Angle = j.at("Angle").get<float>();
    }
    static void copy(const BonusItem& s, BonusItem& d, CopyContext&) { d = s; }
    static GameObject* object(BonusItem&, int) { return nullptr; }
};

// The wheel's slices; chances that add up to more than 100 percent would make every
// spin fail, so they stop the load.
template <>
struct FieldCodec<std::vector<BonusItem>> {
    static std::string kind() { return "list of " + FieldCodec<BonusItem>::kind(); }
    static void load(const nlohmann::json& j, std::vector<BonusItem>& v, LoadContext& ctx) {
        v.assign(j.size(), BonusItem{});
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<BonusItem>::load(j[i], v[i], ctx);
        if (ProbabilityController::totalPercent(v) > 1.f)
            throw SceneError(ctx.where + ": the slices' chances add up to more than 100 percent "
                             "(Overall probability is greater than 1)");
    }
    static void copy(const std::vector<BonusItem>& s, std::vector<BonusItem>& d, CopyContext&) { d = s; }
    static GameObject* object(std::vector<BonusItem>&, int) { return nullptr; }
};

}  // namespace fh
