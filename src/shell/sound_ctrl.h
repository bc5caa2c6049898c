#pragma once
// Music and sound effects: the two on/off pairs of the option panel with their saved
// mute flags, the effects the game plays, and the click of buttons as they are pressed.
#include <string>

#include "platform/audio_source.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class BGSoundCtrl : public Component {
public:
    static constexpr const char* kObjectName = "SoundCtrl";

    std::string clip_A;  // the music
    std::string Raindrop, CoinSound, RandomResultSound;
    Ref<AudioSource> audioSource;  // the music source of this object, once music has started
    Ref<AudioSource> EFaudioSource;
    Ref<GameObject> soundOnBtn, soundOffBtn;      // shown while music is on / muted
    Ref<GameObject> EFsoundOnBtn, EFsoundOffBtn;  // shown while effects are on / muted

    static inline Ref<BGSoundCtrl> instance;

    // Saved flags; 1 = muted.
    int soundMuteCheck() const;
    int soundEffectCheck() const;

    void Sound_MuteOn();
    void Sound_MuteOff();
    void EFSound_MuteOn();
    void EFSound_MuteOff();
    void CoinSound_On();
    void RainDrop_On();
    void RandomResultSound_On();
    void BGSound_Off();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    void startUp();
    AudioSource* musicSource() const;
    void playEffect(const std::string& clip);
    std::string key = "Fernhollow";
};

// Clicks as the pointer goes down on its button, on the sound controller's effects
// source.
class KeyButtonListener : public Component, public PointerDownHandler {
public:
    Ref<AudioSource> audioSource;  // found when first active
    std::string aclip;

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onPointerDown() override;
};

}  // namespace fh
