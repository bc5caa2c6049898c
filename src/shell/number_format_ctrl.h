#pragma once
// The option panel's number format: letter units (1.234A) or scientific (1.234e3) for
// every big number the game shows. The choice is stored and taken at creation, before
// any number is first shown.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

inline constexpr const char* kNumberFormatKey = "NumberFormat_Fernhollow";

class NumberFormatCtrl : public Component {
public:
    Ref<Text> Sample;  // the switch's face: how 1,234 shows now

    void NumberFormat_Switch();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    void showSample();
    // The numbers on screen again, in the new style.
    static void redrawNumbers();
};

}  // namespace fh
