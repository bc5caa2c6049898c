#pragma once
// The panel that asks for diamonds to finish a wait at once.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

#include <string>

namespace fh {

class TimerDiaCtrl : public Component {
public:
    Ref<GameObject> FastdiaPanel;
    Ref<Text> diaText;
    int OpenType = 0;

    static inline Ref<TimerDiaCtrl> instance;

    void OnClickFastdiaPanel_Open(std::string name);
    void OnClickTimerDiaUse();
    void OnClickFastdiaPanel_no();
    void timerDiaCtrl_Reset();
    int price() const { return dia; }

    void fields(Fields& f) override;
    void onCreate() override;

private:
    int dia = 0;
};

}  // namespace fh
