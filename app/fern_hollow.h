/*
 * Fills one AppIdentity value by hand: fernHollow() sets each field and nests a complete
 * EngineTexts table for each language. The game's main hands the result to the save commands and
 * then to the program itself, and the benchmarks build their App from it. Nothing is shared or
 * kept between calls, so each caller gets a fresh value of its own. The functions are inline
 * because several programs include this header.
 */
#pragma once
// Fern Hollow as the engine meets it: its names, its folders, its first scene, its font
// and its two languages, with the engine's own texts in each.
#include "platform/app.h"

namespace fh {

// Sets the same fields as koreanEngineTexts(). A text added here needs its twin there, or Korean
// players get whatever EngineTexts holds by default.
inline EngineTexts englishEngineTexts() {
    EngineTexts t;
    t.cannotSave = "Your progress cannot be saved";
    t.cannotOpen = "The saved game cannot be opened";
    t.readOnly = "The save file or its folder is read-only. Make them writable again.";
    t.diskFull = "The disk is full. Free some space on it.";
    t.locked = "Another program is using the save file. Close that program.";
    t.damaged = "The save file is damaged. To start over with a new save, move the file away.";
    t.foreign = "Where the game saves there is another program's file, left as it is. Move it, or start the game "
                "with another data folder.";
    t.strayWal = "Beside the save file lies a file that belongs to another save (its name ends in \"-wal\"). Both "
                 "are left as they are: move that one file away, not the save file.";
    t.readOnlyDisk = "The disk that holds the save file is read-only (mounted read-only). Make it writable again.";
    t.replaced = "The save file was deleted or replaced while the game ran. Your progress is being written to a new "
                 "save file in the same place.";
    t.refused = "The save file refuses changes right now: the system reports an error writing it.";
    t.waitInPlay = "Keep the game open: it tries again every second and goes on by itself once your progress is saved.";
    // Opens with "Then", so it only reads well after a sentence that says what to do first. The
    // Korean text is built the same way.
    t.startAgain = "Then start the game again.";
    t.secondCopy = "The game is already open on this saved game. Close the other window first.";
    t.restoredTitle = "Saved game restored";
    // {when} and {aside} are placeholders found by name, so a translation may move them within the
    // sentence but has to keep their spelling.
    t.restoredBody = "The saved game was damaged, so your progress comes back from the backup of {when}.\n"
                     "The damaged file is kept as it was:\n{aside}";
    t.restoredFooter = "Tap anywhere to close";
    t.adTitle = "Ad video";
    t.adEarned = "Reward earned";
    t.adRewardIn = "Reward in {} s";
    t.adClose = "Close";
    t.adSkip = "Skip";
    return t;
}

// The literals are plain char strings, so this file has to stay encoded as UTF-8.
inline EngineTexts koreanEngineTexts() {
    EngineTexts t;
    t.cannotSave = "진행 상황을 저장할 수 없어요";
    t.cannotOpen = "저장된 게임을 열 수 없어요";
    t.readOnly = "저장 파일이나 그 폴더가 읽기 전용이에요. 다시 쓸 수 있게 바꿔 주세요.";
    t.diskFull = "저장 공간이 가득 찼어요. 공간을 조금 비워 주세요.";
    t.locked = "다른 프로그램이 저장 파일을 쓰고 있어요. 그 프로그램을 닫아 주세요.";
    t.damaged = "저장 파일이 손상되었어요. 새로 시작하려면 파일을 다른 곳으로 옮겨 주세요.";
    t.foreign = "게임이 저장하는 자리에 다른 프로그램의 파일이 있어 그대로 두었어요. 파일을 옮기거나 다른 데이터 "
                "폴더로 게임을 시작해 주세요.";
    t.strayWal = "저장 파일 옆에 다른 저장 데이터의 파일(이름이 \"-wal\"로 끝나는 파일)이 있어요. 두 파일 모두 그대로 "
                 "두었어요. 저장 파일이 아니라 그 파일 하나만 다른 곳으로 옮겨 주세요.";
    t.readOnlyDisk = "저장 파일이 있는 디스크가 읽기 전용으로 연결되어 있어요. 다시 쓸 수 있게 연결해 주세요.";
    t.replaced = "게임을 하는 동안 저장 파일이 지워지거나 바뀌었어요. 진행 상황을 같은 자리의 새 저장 파일에 다시 "
                 "쓰고 있어요.";
    t.refused = "지금은 저장 파일에 기록할 수 없어요. 파일에 쓰는 중에 시스템 오류가 났어요.";
    t.waitInPlay = "게임을 켜 둔 채로 기다려 주세요. 1초마다 다시 저장해 보고, 저장되면 저절로 이어져요.";
    t.startAgain = "그다음 게임을 다시 시작해 주세요.";
    t.secondCopy = "같은 저장 데이터로 게임이 이미 열려 있어요. 먼저 다른 창을 닫아 주세요.";
    t.restoredTitle = "저장된 게임을 복원했습니다";
    t.restoredBody = "저장된 게임이 손상되어 {when}의 백업에서 진행 상황을 되살렸습니다.\n손상된 파일은 그대로 보관됩니다:\n{aside}";
    t.restoredFooter = "아무 곳이나 눌러 닫기";
    t.adTitle = "광고 영상";
    t.adEarned = "보상을 받았습니다";
    // The number goes in at {}: 5 gives "5초 후 보상" here and "Reward in 5 s" in English.
    t.adRewardIn = "{}초 후 보상";
    t.adClose = "닫기";
    t.adSkip = "건너뛰기";
    return t;
}

inline AppIdentity fernHollow() {
    AppIdentity id;
    id.title = "Fern Hollow";
    id.name = "fernhollow";  // also share/fernhollow, FERNHOLLOW_RESOURCES, FERNHOLLOW_CACHE_DIR
    id.summary = "a cosy idle game: grow plants in a flower pot, collect them in a book, plant a garden";
    id.firstScene = "MainScene_01";
    id.settingsFile = "settings.json";
    // The name the time server also gives itself in its usage and error messages.
    id.timeServerProgram = "fernhollow-time";
    // A macro that has to be defined before this header is used. The time server joins it to
    // neighbouring literals, so it must be a string literal.
    id.version = FH_VERSION;
    // One family covers Hangul and Latin (Debian's fonts-nanum).
    // English unless asked or the system locale is Korean.
    id.languages = {{"en", "English", englishEngineTexts()}, {"ko", "Korean", koreanEngineTexts()}};
    // Regular first, then bold. The drawing benchmarks pass this same list to their offscreen
    // renderer.
    id.fonts = {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"};
    // The store's message wears the card of the game's panels.
    id.panelLook.cardSprite = "ui/panel_small";
    // Channels go from 0..255 to 0..1: 0x1a is 26, and 26 / 255 is about 0.10. The .f matters, as
    // a division of whole numbers would give 0. The last value, alpha, is 1: opaque.
    id.panelLook.backdrop = {0x1a / 255.f, 0x12 / 255.f, 0x0b / 255.f, 1};
    id.panelLook.ink = {0x5b / 255.f, 0x3b / 255.f, 0x1f / 255.f, 1};
    // Lighter than ink: its red is 138 / 255, about 0.54, against 91 / 255, about 0.36.
    id.panelLook.quietInk = {0x8a / 255.f, 0x6a / 255.f, 0x4a / 255.f, 1};
    return id;
}

}  // namespace fh
