/*
 * Declares a camera component whose place and size are stored under preference keys that share one
 * private name.
 */
#pragma once
// The garden camera's saved size and place.
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

class Camera;

class CamZoomInOut : public Component {
public:
    Vec2 vec2;

    void fields(Fields& f) override;
    void onFirstActive() override;

    void CamPosition_Save();
    void OnClickHomeButton();

    // The size is stored under "ZoomValue_Fernhollow"; with another key text, values saved earlier
    // are no longer found.
    std::string sizeKey() const { return "ZoomValue_" + key; }
    std::string xKey() const { return "ZoomValue_X" + key; }
    std::string yKey() const { return "ZoomValue_Y" + key; }

private:
    Camera* camera() const;
    std::string key = "Fernhollow";
};

}  // namespace fh
