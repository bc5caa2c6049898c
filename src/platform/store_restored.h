#pragma once
// What the player reads after the saved game was found damaged at start and put back
// from a backup: from when the progress comes and where the damaged file went. A card
// over the whole screen in the look of the game's panels; a tap anywhere closes it.
#include <string>

#include "platform/fields.h"
#include "platform/languages.h"
#include "platform/object.h"
#include "platform/store_backup.h"
#include "platform/store_guard.h"

namespace fh {

struct RestoredWords {
    std::string title, body, footer;
};
RestoredWords restoredWords(const EngineTexts& texts, const StoreBackup& from, const std::string& asidePath);

// The card's root object, "/StoreRestored".
class StoreRestoredNotice : public Component {
public:
    static constexpr const char* kObjectName = "StoreRestored";
    void Close();
    void fields(Fields& f) override;
};

void showStoreRestored(Scene& scene, const PanelLook& look, const RestoredWords& words);

}  // namespace fh
