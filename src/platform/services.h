#pragma once
// The services the game reaches through the engine. Each has a real implementation
// and, where tests need control, a test one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace fh {

// Key-value preference store: int, float and text by key. A set creates or overwrites
// and has reached the disk when it returns (unless writes are held, below); nothing is
// ever removed. A stored value of
// another kind than asked for reads as the default (with one log line).
// What is stored under a key, as stored (the scenario runner's `print pref`).
struct StoredValue {
    enum class Kind { Int, Float, Text } kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

// Why the store cannot take writes. Each calls for something else of the player, so
// each has its own message.
enum class StoreFault {
    None,
    ReadOnly,  // the file or its folder cannot be written
    DiskFull,  // no room left on the disk
    Locked,    // another program holds the file
    Damaged,   // the file is damaged or is not a store: play stops
    Foreign,   // the file is another program's database: left as it is
    Refused,   // the file refused the change for another reason
    StrayWal,      // the WAL beside the file is not this store's: moved away, the store opens
    ReadOnlyDisk,  // the file system holding the file is mounted read-only
    Replaced,      // the file was deleted or replaced during play: written anew where it was
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // The stored value under `key`, or none when the key is missing.
    virtual std::optional<StoredValue> stored(const std::string& key) = 0;
    virtual int getInt(const std::string& key, int def = 0) = 0;
    virtual float getFloat(const std::string& key, float def = 0) = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // Runs `sets` so that the sets made inside reach the file together or not at all:
    // a kill or a failed write never leaves half of them. A batch inside a batch joins
    // the outer one; reads inside see the sets made so far.
    virtual void batch(const std::function<void()>& sets) { sets(); }

    // A set or batch the file refuses never throws and is not dropped: it is held
    // (reads see it) with every later set, and all of them reach the file together at
    // the first retryHeld() that goes through. Play waits meanwhile.
    // What keeps writes back: None while every set has reached the file.
    virtual StoreFault writeFault() const { return StoreFault::None; }
    // The store's own words for it (for logs and error messages).
    virtual std::string writeFaultDetail() const { return ""; }
    // One more try for every held set; true when nothing is held any more.
    virtual bool retryHeld() { return true; }
    // Called at once, inside the set, when writes start being held.
    virtual void onWritesHeld(std::function<void()> /*call*/) {}

    // The whole store at once, for a save the player carries to another device.
    // Every key held now.
    virtual std::vector<std::string> keys() const { return {}; }
    // Makes the store hold exactly `entries` and nothing else, in one transaction: the
    // only way a key ever goes. False, with nothing changed, when it cannot (writes are
    // held, the file refuses, or the store has no such way).
    virtual bool replaceAll(const std::vector<std::pair<std::string, StoredValue>>& /*entries*/) { return false; }
    // The file the store keeps, "" for a store of no file.
    virtual std::string filePath() const { return ""; }
};

// Local wall-clock time, in seconds since 1970-01-01 00:00:00 local time (no zone):
// the difference of two readings is the real time that passed.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double now() = 0;
};

class SystemWallClock : public WallClock {
public:
    double now() override;
};

// A wall clock that tests and scenario scripts move by hand.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(double start) : now_(start) {}
    double now() override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double t) { now_ = t; }

private:
    double now_;
};

// Sound: one music channel and one shared effects channel.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void playEffect(const std::string& sound) = 0;  // resources/sounds/<sound>.wav
    virtual void playMusic(const std::string& sound, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicMuted(bool muted) = 0;
    virtual void setEffectsMuted(bool muted) = 0;
    virtual bool isMusicMuted() const = 0;
    virtual bool isEffectsMuted() const = 0;
};

// Records what was played; used with no sound device and in tests.
class SilentAudio : public Audio {
public:
    void playEffect(const std::string& s) override { played.push_back(s); }
    void playMusic(const std::string& s, bool loop) override {
        music = s;
        musicLoops = loop;
    }
    void stopMusic() override { music.clear(); }
    void setMusicMuted(bool m) override { musicMuted = m; }
    void setEffectsMuted(bool m) override { effectsMuted = m; }
    bool isMusicMuted() const override { return musicMuted; }
    bool isEffectsMuted() const override { return effectsMuted; }
    std::vector<std::string> played;
    std::string music;
    bool musicLoops = false;
    bool musicMuted = false, effectsMuted = false;
};

// A share as the game asks for it. A phone opens its share chooser, titled
// `chooserTitle`, with `subject` and `text`; a desktop has no chooser, so both go to
// the clipboard and `copiedNotice` tells the player so for a moment.
struct ShareRequest {
    std::string subject;
    std::string text;
    std::string chooserTitle;
    std::string copiedNotice;
};

// What the game asks of the phone: open a link, share a text, go to the background.
class SystemBridge {
public:
    virtual ~SystemBridge() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual void share(const ShareRequest& request) = 0;
    virtual void sendToBackground() = 0;
    virtual void keepScreenOn(bool on) = 0;
    // The system's clipboard: false, or none, where there is none to reach.
    virtual bool copyText(const std::string& /*text*/) { return false; }
    virtual std::optional<std::string> pastedText() { return std::nullopt; }
};

class RecordingBridge : public SystemBridge {
public:
    void openUrl(const std::string& u) override { urls.push_back(u); }
    void share(const ShareRequest& r) override { shares.push_back(r); }
    void sendToBackground() override { ++backgroundRequests; }
    void keepScreenOn(bool on) override { screenOn = on; }
    std::vector<std::string> urls;
    std::vector<ShareRequest> shares;
    int backgroundRequests = 0;
    bool screenOn = false;
};

}  // namespace fh
