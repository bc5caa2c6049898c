#pragma once
// The share button: recommends the game through the system's share chooser, with the
// game's name and its store page.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

class GPGSBtn : public Component {
public:
    std::string subject = "Fern Hollow";
    std::string koreanSubject = "펀 할로우";  // the game's Korean title, as its title screen shows it
    std::string body;  // this game's store page, from the deployment settings
    Ref<Text> label;   // the button's word, in the language of the run

    // Each press shares once, at the end of its frame.
    void ShareShow();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    Task Share();
};

}  // namespace fh
