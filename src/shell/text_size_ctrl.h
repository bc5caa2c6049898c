#pragma once
// The option panel's text size: normal, or large for every text (each grows as far as
// its box lets it, up to 1.25 times, never below its normal size). Stored, and taken
// at creation.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

inline constexpr const char* kTextSizeKey = "TextSize_Fernhollow";

class TextSizeCtrl : public Component {
public:
    Ref<Text> Label;  // the switch's face: the size now

    void TextSize_Switch();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    void showLabel();
};

}  // namespace fh
