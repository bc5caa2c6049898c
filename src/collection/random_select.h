#pragma once
// The weighted card draw that decides what a reward box holds.
#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

struct Card {
    std::string name;
    int weight = 0;  // relative chance
};

// The point on the deck a draw lands on: `unit` (0..1) times `total`, rounded to the
// nearest whole number, halves to the even one.
int drawPoint(float unit, int total);
// The first card at which the running sum of weights reaches `point`, or none when the
// deck runs out first.
std::optional<Card> cardAt(const std::vector<Card>& deck, int point);
// Whether a drawn card of this name empties the box it came from.
bool opensBox(const std::string& cardName);

class RandomSelect : public Component {
public:
    static inline Ref<RandomSelect> instance;

    std::vector<Card> deck;
    int total = 0;
    std::vector<Card> result;
    bool Runbool = false;

    void StartRandomCall(GameObject* obj, int openNum);
    void ResultSelect(GameObject* obj, int openNum);
    std::optional<Card> RandomCard();

    void fields(Fields& f) override;
    void onCreate() override;
};

// A card in the scene: {"name": "gold", "weight": 3}.
template <>
struct FieldCodec<Card> {
    static std::string kind() { return "{name, weight}"; }
    static void load(const nlohmann::json& j, Card& v, LoadContext&) {
        v.name = j.at("name").get<std::string>();
        v.weight = j.at("weight").get<int>();
    }
    static void copy(const Card& s, Card& d, CopyContext&) { d = s; }
    static GameObject* object(Card&, int) { return nullptr; }
};

}  // namespace fh
