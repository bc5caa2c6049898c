/*
 * Settles the language of the run at creation and writes the fixed labels, the warnings and the
 * draw texts in it. onCreate publishes the instance, resolves a LanguageCode of 0 and calls
 * LanguageStart, which puts the scene's own translations in first for a Korean run and then lays
 * the label tables over them. Warnings go by index: one number picks both the table text and the
 * child of Warningbar that carries it. The free functions at the end reach the component through
 * the instance and cope with there being none.
 */
#include "shell/language_ctrl.h"

#include <cstdlib>
#include <sstream>

#include "core/data_controller.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"

namespace fh {

namespace {

// One row of a label table. The pointer to member names a field rather than a particular Text, so
// the tables can be constant and LanguageStart resolves each row against its own component.
struct Label {
    Ref<Text> Language_Ctrl::*field;
    const char* korean;
    const char* english;
};

const Label kLabelsBeforeWarnings[] = {
    {&Language_Ctrl::LoadingText, "게임 삭제 시 데이터가 초기화되오니 주의하시기 바랍니다.",
     "Please note that the data will be initialized \nwhen you delete the game."},
};

// Indexed by the number given to ShowWarning, which is also the child's place under Warningbar.
// Entry 4 is empty in both languages but has to keep its slot: without it the bead, location and
// gold texts (5 to 7) would each move to the wrong child.
const char* const kWarningsKorean[Language_Ctrl::kWarningCount] = {
    "씨앗이 부족합니다.", "중복 수집 개수가 부족합니다.", "에너지가 부족합니다.", "보석이 부족합니다.", "",
    "구슬이 부족합니다.", "배치가 불가능한 위치 입니다.", "골드가 부족합니다."};
const char* const kWarningsEnglish[Language_Ctrl::kWarningCount] = {
    "Not enough seed.", "Not enough of duplicate collect", "Not enough energy.", "Not enough gem.", "",
    "Not enough bead.", "This is an impossible location.", "Not enough gold."};

const Label kLabels[] = {
    {&Language_Ctrl::GuideText_0, "화분을 탭해서 성장시켜 보세요!\n새로운 식물을 획득합니다.",
     "Just tap the flowerpot to grow it!\nget new plants."},
    {&Language_Ctrl::GuideText_1, "오토를 사용하면서\n탭하면 더 빨리 성장합니다.", "Tap while using\nAuto to grow faster."},
    {&Language_Ctrl::ReviewText_0, "벌써 8개의 식물을 수집하셨습니다.\n재밌게 플레이하고 있나요?",
     "You have already collected 8 plants.\nenjoying the game right now?"},
    {&Language_Ctrl::ReviewText_1, "혹시 리뷰를 남겨 주실 수 있나요?", "Can you leave a review?"},
    {&Language_Ctrl::ExitText, "정말로 게임을 종료 하시겠습니까?", "Exit the game?"},
    {&Language_Ctrl::ExitShareText, "브린들포트를 만나보세요", "Meet Brindle Port"},
    {&Language_Ctrl::ExitDownLoadBtnText, "다운받기", "DownLoad"},
    {&Language_Ctrl::BottomTap_0, "홈", "Home"},
    {&Language_Ctrl::BottomTap_1, "정원", "Garden"},
    {&Language_Ctrl::BottomTap_2, "도감", "Collect"},
    {&Language_Ctrl::BottomTap_3, "뽑기", "Draw"},
    {&Language_Ctrl::BottomTap_4, "상점", "Shop"},
    {&Language_Ctrl::CollectTapText_0, "꽃식물", "Flower"},
    {&Language_Ctrl::CollectTapText_1, "잎식물", "Leaf"},
    {&Language_Ctrl::CollectTapText_2, "선인장", "Cactus"},
    {&Language_Ctrl::CollectTapText_3, "희귀", "Rare"},
    {&Language_Ctrl::AutoText_0, "AUTO", "AUTO"},
    {&Language_Ctrl::AutoText_1, "STOP", "STOP"},
    {&Language_Ctrl::EFText_0, "씨앗 충전소", "Seed charge"},
    {&Language_Ctrl::EFText_1, "씨앗 즉시 충전하기", "Instantly charge your seed"},
    {&Language_Ctrl::EFText_2, "씨앗 충전", "Seed charge"},
    {&Language_Ctrl::EFText_3, "씨앗이 충전 됩니다.", "Seed is charged."},
    {&Language_Ctrl::EFText_4, "광고", "Ads"},
    {&Language_Ctrl::optionText_0, "배경음", "BG Sound"},
    {&Language_Ctrl::optionText_1, "효과음", "Effect Sound"},
    {&Language_Ctrl::optionText_2, "다크 모드", "Dark Mode"},
    {&Language_Ctrl::PopupFishText, "새로운 수집을 했습니다.", "Found new collection."},
    {&Language_Ctrl::EnergyText_0, "에너지 충전소", "Energy charge"},
    {&Language_Ctrl::EnergyText_1, "에너지 즉시 충전하기", "Instantly charge your energy"},
    {&Language_Ctrl::EnergyText_2, "에너지 충전", "Energy charge"},
    {&Language_Ctrl::EnergyText_3, "에너지가 충전 됩니다.", "Energy is charged."},
};

// Entry i goes to DrawText[i], so the order here has to follow the order of that list in the
// scene.
const char* const kDrawTextKorean[] = {"신규", "중복", "희귀"};
const char* const kDrawTextEnglish[] = {"New", "Dup", "Rare"};

// A float in its shortest plain decimal form that reads back to the same value ("0.5",
// "12", "100"; never an exponent).
std::string shortestFloat(float value) {
    // Tries 0 to 9 decimals and stops at the first text that reads back as the same float. 0.5
    // fails as a whole number and returns as "0.5" in the next round; 12 passes at once as "12".
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::ostringstream out;
        out << std::fixed;
        out.precision(decimals);
        out << value;
        if (std::strtof(out.str().c_str(), nullptr) == value) return out.str();
    }
    std::ostringstream out;
    out << value;
    return out.str();
}

// The text of a warning message: its own text, else its first descendant's.
Text* messageText(GameObject& message) { return message.getComponentInChildren<Text>(true); }

}  // namespace

std::string systemLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // getenv gives null for a name that is not set. A name set to an empty text is passed over
        // too, so an empty LC_ALL still lets LC_MESSAGES or LANG decide.
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

int languageCodeFor(const std::string& requested, const std::string& systemLocale) {
    if (requested == "ko") return kKoreanLanguageCode;
    if (requested == "en") return kEnglishLanguageCode;
    // rfind from position 0 can match only at the start, so this tests the prefix: "ko_KR.UTF-8"
    // gives 23, while "en_US.UTF-8", "C" and an empty name give 200. A request other than "ko" or
    // "en" is no error and ends up here as well.
    return systemLocale.rfind("ko", 0) == 0 ? kKoreanLanguageCode : kEnglishLanguageCode;
}

void Language_Ctrl::fields(Fields& f) {
    f.field("LanguageCode", LanguageCode);
    f.required("Warningbar", Warningbar);
    f.required("LoadingText", LoadingText);
    f.field("GuideText_0", GuideText_0);
    f.field("GuideText_1", GuideText_1);
    f.required("ReviewText_0", ReviewText_0);
    f.required("ReviewText_1", ReviewText_1);
    f.required("ExitText", ExitText);
    f.required("ExitShareText", ExitShareText);
    f.required("ExitDownLoadBtnText", ExitDownLoadBtnText);
    f.required("BottomTap_0", BottomTap_0);
    f.required("BottomTap_1", BottomTap_1);
    f.required("BottomTap_2", BottomTap_2);
    f.required("BottomTap_3", BottomTap_3);
    f.required("BottomTap_4", BottomTap_4);
    f.required("CollectTapText_0", CollectTapText_0);
    f.required("CollectTapText_1", CollectTapText_1);
    f.required("CollectTapText_2", CollectTapText_2);
    f.required("CollectTapText_3", CollectTapText_3);
    f.required("AutoText_0", AutoText_0);
    f.required("AutoText_1", AutoText_1);
    f.required("EFText_0", EFText_0);
    f.required("EFText_1", EFText_1);
    f.required("EFText_2", EFText_2);
    f.required("EFText_3", EFText_3);
    f.required("EFText_4", EFText_4);
    f.required("optionText_0", optionText_0);
    f.required("optionText_1", optionText_1);
    f.required("optionText_2", optionText_2);
    f.required("PopupFishText", PopupFishText);
    f.required("EnergyText_0", EnergyText_0);
    f.required("EnergyText_1", EnergyText_1);
    f.required("EnergyText_2", EnergyText_2);
    f.required("EnergyText_3", EnergyText_3);
    f.required("DrawPanelText_0", DrawPanelText_0);
    f.required("DrawText", DrawText);
    f.field("DrawDupStr_1", DrawDupStr_1);
    f.field("bar_0Str", bar_0Str);
    f.field("bar_0countStr", bar_0countStr);
    f.field("bar_1Str", bar_1Str);
    f.field("bar_2Str", bar_2Str);
    f.field("GiftboxText", GiftboxText);
    f.field("MoneyAdsText_0", MoneyAdsText_0);
    f.field("MoneyAdsText_1", MoneyAdsText_1);
    f.field("MoneyAdsText_2", MoneyAdsText_2);
    f.required("TitleLogo", TitleLogo);
    f.operation("LanguageStart", this, &Language_Ctrl::LanguageStart);
    f.operation("WarningbarReset", this, &Language_Ctrl::WarningbarReset);
    f.operation("ShowWarning", this, &Language_Ctrl::ShowWarning);
}

void Language_Ctrl::onCreate() {
    // Assigned without a check, so a component created later takes over from an earlier one.
    instance = Ref<Language_Ctrl>(this);
    // Only 0 is resolved. A code that is already set, such as 200, stays, and then neither the
    // command line nor the locale is asked.
    if (LanguageCode == 0) LanguageCode = languageCodeFor(engine().services().language, systemLocaleName());
    LanguageStart();
}

void Language_Ctrl::LanguageStart() {
    bool korean = isKorean();
    // Has to run before the tables are applied: a Text that has both a "ko" translation and a
    // table row ends with the row's text, because the later write stands.
    if (korean) showSceneTextsInKorean();
    // The guide bars, the auto button and the draw panel may not be in the scene yet, and
    // a Language_Ctrl made in code (only the language) has no labels at all.
    auto apply = [&](const Label& label) {
        if (Text* text = (this->*label.field).get()) text->text = korean ? label.korean : label.english;
    };
    for (const Label& label : kLabelsBeforeWarnings) apply(label);
    if (Warningbar) {
        // Both limits matter: a bar with fewer than eight children is filled as far as it goes,
        // and children beyond the eighth keep their own text.
        for (int i = 0; i < kWarningCount && i < Warningbar->childCount(); ++i)
            if (Text* text = messageText(*Warningbar->child(i)))
                text->text = korean ? kWarningsKorean[i] : kWarningsEnglish[i];
    }
    for (const Label& label : kLabels) apply(label);
    // Read once per call, so the label shows the chance as it was when LanguageStart ran. A value
    // of 0.5 shows as "Rare Percent(0.5%)".
    std::string rare = shortestFloat(DataController::Instance().RarePercent());
    if (DrawPanelText_0) setText(DrawPanelText_0, korean ? "희귀확률(" + rare + "%)" : "Rare Percent(" + rare + "%)");
    DrawDupStr_1 = korean ? "중복수집" : "Dup";
    // The roulette's ad panel reads these when it shows.
    bar_0Str = korean ? "열쇠를 모두 사용했어요.\n광고를 보고 열쇠를 채울까요?" : "No keys left.\nWatch an ad to fill the keys?";
    bar_0countStr = korean ? "오늘 돌린 횟수 " : "Spins today ";
    bar_1Str = korean ? "오늘은 룰렛을 모두 돌렸어요.\n내일 다시 만나요!" : "No spins left today.\nCome back tomorrow!";
    bar_2Str = korean ? "광고를 불러오는 중..." : "Loading the ad...";
    for (std::size_t i = 0; i < DrawText.size() && i < 3; ++i)
        setText(DrawText[i], korean ? kDrawTextKorean[i] : kDrawTextEnglish[i]);
}

void Language_Ctrl::showSceneTextsInKorean() {
    gameObject().scene().forEachObject(
        [](GameObject& o) {
            // An object's components are all looked at, since it may hold more than one Text. A
            // missing or empty "ko" entry leaves the text as it is instead of blanking it.
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<Text*>(c.get()))
                    if (auto korean = t->translations.find("ko"); korean != t->translations.end() && !korean->second.empty())
                        t->text = korean->second;
        },
        true);
}

// Hides the messages only; whether the bar itself is active does not change here.
void Language_Ctrl::WarningbarReset() {
    if (!Warningbar) return;  // made in code, without the bar
    for (int i = 0; i < Warningbar->childCount(); ++i) Warningbar->child(i)->setActive(false);
}

void Language_Ctrl::ShowWarning(int k) {
    WarningbarReset();
    if (!Warningbar) return;
    Warningbar->setActive(true);
    // The messages were all hidden above, so at most this one shows. An index below 0 or past the
    // last child leaves the bar up without a message.
    if (k >= 0 && k < Warningbar->childCount()) Warningbar->child(k)->setActive(true);
    // Started by hand because a second warning may come while the bar is still active. A bar
    // without an Animator, or whose Animator names no animation to play on activation, is simply
    // shown.
    if (auto* fade = Warningbar->getComponent<Animator>(); fade && !fade->playOnActivate.empty())
        fade->play(fade->playOnActivate);
}

void showWarning(int k) {
    if (Language_Ctrl::instance) Language_Ctrl::instance->ShowWarning(k);
}

// False until a Language_Ctrl has been created, which reads as English. Callers that set a label
// once should therefore ask after the scene's creation step, as GPGSBtn does in onFirstActive.
bool koreanLanguage() { return Language_Ctrl::instance && Language_Ctrl::instance->isKorean(); }

FH_COMPONENT(Language_Ctrl)

}  // namespace fh
