#pragma once
// A short colour flash on a pressed button.
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/task.h"

namespace fh {

class ButtonPressColor : public Component {
public:
    static constexpr float kFlashSeconds = 0.15f;

    std::vector<Color> TileColorList;  // 0: normal, 1: pressed

    void PressBtn();

    void fields(Fields& f) override;
    void onDeactivate() override;

private:
    Task flash();
    void paint(std::size_t entry);
    int flashing_ = 0;  // flashes that have not ended yet
};

}  // namespace fh
