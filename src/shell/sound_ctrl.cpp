/*
 * Keeps music and effects in step with two saved mute flags, and lets buttons click on the same
 * effects source. First activation runs startUp, which reads both flags and sets the sources and
 * the option buttons to match. The four mute operations save the flag first and then apply it; the
 * two that unmute also run startUp again. Effects and clicks go out only while the effects source
 * is unmuted.
 */
#include "shell/sound_ctrl.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {

namespace {
// An empty reference is skipped, so a missing button does not stop the rest of the update.
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// ---- BGSoundCtrl --------------------------------------------------------------------------

void BGSoundCtrl::fields(Fields& f) {
    f.required("clip_A", clip_A);
    f.required("Raindrop", Raindrop);
    f.required("CoinSound", CoinSound);
    f.required("RandomResultSound", RandomResultSound);
    f.required("EFaudioSource", EFaudioSource);
    f.required("soundOnBtn", soundOnBtn);
    f.required("soundOffBtn", soundOffBtn);
    f.required("EFsoundOnBtn", EFsoundOnBtn);
    f.required("EFsoundOffBtn", EFsoundOffBtn);
    f.operation("Sound_MuteOn", this, &BGSoundCtrl::Sound_MuteOn);
    f.operation("Sound_MuteOff", this, &BGSoundCtrl::Sound_MuteOff);
    f.operation("EFSound_MuteOn", this, &BGSoundCtrl::EFSound_MuteOn);
    f.operation("EFSound_MuteOff", this, &BGSoundCtrl::EFSound_MuteOff);
    f.operation("CoinSound_On", this, &BGSoundCtrl::CoinSound_On);
    f.operation("RainDrop_On", this, &BGSoundCtrl::RainDrop_On);
    f.operation("RandomResultSound_On", this, &BGSoundCtrl::RandomResultSound_On);
    f.operation("BGSound_Off", this, &BGSoundCtrl::BGSound_Off);
}

void BGSoundCtrl::onCreate() { instance = Ref<BGSoundCtrl>(this); }

void BGSoundCtrl::onFirstActive() { startUp(); }

// With nothing saved the default 0 applies, so a new player starts with sound on.
int BGSoundCtrl::soundMuteCheck() const { return getStoredInt("soundMuteCheck" + key, 0); }
int BGSoundCtrl::soundEffectCheck() const { return getStoredInt("soundEffectCheck" + key, 0); }

// Looked up at each call, because audioSource stays empty in a run that starts muted.
AudioSource* BGSoundCtrl::musicSource() const { return gameObject().getComponent<AudioSource>(); }

// Music and effects are handled independently. The muted music branch neither sets the clip nor
// calls Play, so a run that begins muted has no music under way until this runs again with the
// flag at 0.
void BGSoundCtrl::startUp() {
    AudioSource* music = musicSource();
    if (soundMuteCheck() != 0) {
        if (music) music->setMute(true);
        show(soundOnBtn, false);
        show(soundOffBtn, true);
    } else {
        if (music) {
            // the channel outlives a reloaded scene: a fresh source is heard
            music->setMute(false);
            music->clip = clip_A;
            music->Play();
            audioSource = Ref<AudioSource>(music);
        }
        show(soundOnBtn, true);
        show(soundOffBtn, false);
    }
    if (soundEffectCheck() != 0) {
        if (EFaudioSource) EFaudioSource->setMute(true);
        show(EFsoundOnBtn, false);
        show(EFsoundOffBtn, true);
    } else {
        if (EFaudioSource) EFaudioSource->setMute(false);
        show(EFsoundOnBtn, true);
        show(EFsoundOffBtn, false);
    }
}

void BGSoundCtrl::Sound_MuteOn() {
    prefs().setInt("soundMuteCheck" + key, 1);
    if (AudioSource* music = musicSource()) music->setMute(true);
    show(soundOnBtn, false);
    show(soundOffBtn, true);
}

void BGSoundCtrl::Sound_MuteOff() {
    prefs().setInt("soundMuteCheck" + key, 0);
    if (AudioSource* music = musicSource()) music->setMute(false);
    show(soundOnBtn, true);
    show(soundOffBtn, false);
    // Clearing the mute is not enough after a muted start: startUp also sets the clip and plays
    // it. It reads the saved flag, so the 0 has to be stored before this call.
    startUp();
}

void BGSoundCtrl::EFSound_MuteOn() {
    prefs().setInt("soundEffectCheck" + key, 1);
    if (EFaudioSource) EFaudioSource->setMute(true);
    show(EFsoundOnBtn, false);
    show(EFsoundOffBtn, true);
}

void BGSoundCtrl::EFSound_MuteOff() {
    prefs().setInt("soundEffectCheck" + key, 0);
    if (EFaudioSource) EFaudioSource->setMute(false);
    show(EFsoundOnBtn, true);
    show(EFsoundOffBtn, false);
    // the start-up runs again, so music that is on starts over from its beginning
    startUp();
}

// The source's own mute state decides here, not the saved flag; startUp and the effects operations
// keep the two equal.
void BGSoundCtrl::playEffect(const std::string& clip) {
    if (EFaudioSource && !EFaudioSource->mute()) EFaudioSource->PlayOneShot(clip);
}

void BGSoundCtrl::CoinSound_On() { playEffect(CoinSound); }
void BGSoundCtrl::RainDrop_On() { playEffect(Raindrop); }
void BGSoundCtrl::RandomResultSound_On() { playEffect(RandomResultSound); }

// Stops playback but leaves the flag and the buttons alone, so the next startUp with music on
// plays again.
void BGSoundCtrl::BGSound_Off() {
    if (AudioSource* music = musicSource()) music->Stop();
}

// ---- KeyButtonListener ----------------------------------------------------------------------

void KeyButtonListener::fields(Fields& f) { f.required("aclip", aclip); }

// Takes the first active object with the controller's name; later matches are passed over. Without
// one, or without a BGSoundCtrl on it, audioSource stays empty and presses are silent.
void KeyButtonListener::onFirstActive() {
    GameObject* soundObject = nullptr;
    gameObject().scene().forEachObject([&](GameObject& o) {
        if (!soundObject && o.name == BGSoundCtrl::kObjectName && o.activeInHierarchy()) soundObject = &o;
    });
    BGSoundCtrl* sound = soundObject ? soundObject->getComponent<BGSoundCtrl>() : nullptr;
    audioSource = sound ? sound->EFaudioSource : Ref<AudioSource>();
}

void KeyButtonListener::onPointerDown() {
    if (audioSource && !audioSource->mute()) audioSource->PlayOneShot(aclip);
}

FH_COMPONENT(BGSoundCtrl)
FH_COMPONENT(KeyButtonListener)

}  // namespace fh
