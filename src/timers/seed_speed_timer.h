#pragma once
// The speed boost: for a few diamonds (2 in the game's scene) the pot grows twice as
// fast for 10 seconds.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class SeedSpeedTimer : public Component {
public:
    static constexpr float kBoostSeconds = 10;

    SeedSpeedTimer();

    Ref<Image> itemSlider;
    bool canSlider = false;
    Ref<GameObject> BtnTextobj;
    Ref<GameObject> RadialBG;
    Ref<GameObject> Speedbarx2;
    Ref<Button> Boutton;
    Ref<Text> TimerText;
    float updateTime = kBoostSeconds;
    int price = 2;        // diamonds a boost costs
    Ref<Text> priceText;  // the price on the button, shown from `price`

    static inline Ref<SeedSpeedTimer> instance;

    void OnClickBtn();
    // One frame of the running boost.
    void advance(float dt);

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;

private:
    float maxtime;
};

}  // namespace fh
