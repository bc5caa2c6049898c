#pragma once
// Light and dark mode: the main camera's background, the toggle button's colour and
// icons, and a night tint of the home sky pictures, which cover the camera's
// background there.
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class DarkModeCtrl : public Component {
public:
    std::vector<Color> BackColorList;  // camera background: 0 light, 1 dark
    std::vector<Color> BtnColorList;   // toggle button: 1 in light mode, 0 in dark mode
    Ref<Camera> BGCam;
    Ref<Image> BtnImage;
    Ref<GameObject> SunIcon, DarkIcon;
    // The sky pictures (the full-screen home picture, its cloud) and their tint: 0 light, 1 dark.
    std::vector<Ref<Image>> SkyImageList;
    std::vector<Color> SkyColorList;

    // Saved: 0 light, 1 dark.
    int DarkModeCheck() const;

    void DarkModeBtn();

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    void apply(int mode);
    std::string key = "Quillnook";
};

}  // namespace fh
