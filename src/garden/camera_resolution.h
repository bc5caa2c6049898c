#pragma once
// Keeps its camera in a 9:16 portrait frame, with black bars on other screen shapes.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class CameraResolution : public Component {
public:
    void onFirstActive() override;
};

}  // namespace fh
