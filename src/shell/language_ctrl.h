#pragma once
// The language of the run, the fixed labels in that language, and the warning bar.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

constexpr int kKoreanLanguageCode = 23;
constexpr int kEnglishLanguageCode = 200;

// The device's language: LC_ALL, else LC_MESSAGES, else LANG (the first that is set).
std::string systemLocaleName();
// "ko" or "en" from the command line decide; otherwise a locale starting with "ko" is
// Korean and anything else English.
int languageCodeFor(const std::string& requested, const std::string& systemLocale);

class Language_Ctrl : public Component {
public:
    static constexpr int kWarningCount = 8;

    static inline Ref<Language_Ctrl> instance;

    int LanguageCode = 0;  // 0: the device language decides
    Ref<GameObject> Warningbar;

    Ref<Text> LoadingText;
    Ref<Text> GuideText_0, GuideText_1;
    Ref<Text> ReviewText_0, ReviewText_1;
    Ref<Text> ExitText, ExitShareText, ExitDownLoadBtnText;
    Ref<Text> BottomTap_0, BottomTap_1, BottomTap_2, BottomTap_3, BottomTap_4;
    Ref<Text> CollectTapText_0, CollectTapText_1, CollectTapText_2, CollectTapText_3;
    Ref<Text> AutoText_0, AutoText_1;
    Ref<Text> EFText_0, EFText_1, EFText_2, EFText_3, EFText_4;
    Ref<Text> optionText_0, optionText_1, optionText_2;
    Ref<Text> PopupFishText;
    // The energy refill panel: its two titles, the offer and the confirmation.
    Ref<Text> EnergyText_0, EnergyText_1, EnergyText_2, EnergyText_3;
    Ref<Text> DrawPanelText_0;
    std::vector<Ref<Text>> DrawText;
    std::string DrawDupStr_1;

    // The roulette's ad panel texts, in the run's language.
    std::string bar_0Str, bar_0countStr, bar_1Str, bar_2Str;
    // Carried for other parts of the game; their scene values stay as they are.
    std::vector<Ref<Text>> GiftboxText;
    Ref<Text> MoneyAdsText_0, MoneyAdsText_1, MoneyAdsText_2;
    Ref<GameObject> TitleLogo;

    bool isKorean() const { return LanguageCode == kKoreanLanguageCode; }

    void LanguageStart();
    // Every scene text that gives a Korean form (`ko`) shows it in a Korean run, templates
    // too, so that copies made in play read the same.
    void showSceneTextsInKorean();
    void WarningbarReset();
    // Hides every message, shows the bar and message k, and starts the bar's fade anew.
    void ShowWarning(int k);

    void fields(Fields& f) override;
    void onCreate() override;
};

// Shows warning k when the scene has a warning bar.
void showWarning(int k);
// True when the run speaks Korean.
bool koreanLanguage();

}  // namespace fh
