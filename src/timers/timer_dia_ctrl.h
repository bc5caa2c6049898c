#pragma once
// The seed wait's diamond panel, opened from the seed countdown: the seed of the running
// period at once for a minute's diamond per minute left, and the larger seed stock.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

#include <string>

namespace fh {

// Diamonds to skip a wait of `secondsLeft`: one per started minute, at least one.
int skipPrice(double secondsLeft);

class TimerDiaCtrl : public Component {
public:
    Ref<GameObject> FastdiaPanel;
    Ref<Text> diaText;
    int OpenType = 0;
    // The skip: the wait left, its button, and "Full" in its place with no wait.
    Ref<Text> TimeText;
    Ref<GameObject> UseBtn;
    Ref<GameObject> FullMark;
    // The seed maximum: the step on offer, its price and button, the lock at the top.
    Ref<Text> MaxText;
    Ref<Text> MaxPriceText;
    Ref<GameObject> MaxBtn;
    Ref<GameObject> MaxLock;

    static inline Ref<TimerDiaCtrl> instance;

    void OnClickFastdiaPanel_Open(std::string name);
    void OnClickTimerDiaUse();
    void OnClickFastdiaPanel_no();
    void OnClickMaxcountUp();
    void timerDiaCtrl_Reset();
    // The skip's price as it stands now: 0 while no seed is on its way.
    int price() const;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFrame() override;

private:
    void refresh();
    int dia = 0;
    int shownPrice_ = -1;
    std::string shownTime_;
};

}  // namespace fh
