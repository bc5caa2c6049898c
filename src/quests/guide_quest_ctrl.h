#pragma once
// The tutorial of a fresh install: tap the pot, then tap with auto-grow on; its end
// raises the tutorial flag, and the main quests show from the next start on.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class GuideQuest_Ctrl : public Component {
public:
    static inline Ref<GuideQuest_Ctrl> instance;

    std::vector<Ref<GameObject>> Guidbar;  // the bars of steps 0, 1 and 2

    // Read only: the tutorial always starts again at step 0.
    int GuideTutoLevel() const;

    void GQcurrentPlus(int num);
    // The step check of a full counting bar.
    void GuideNumber_Check(int Guidenum);

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    void hideBars();
    void showBar(int index);
    std::string key = "Fernhollow";
};

}  // namespace fh
