#pragma once
// A save the player can carry: every stored key with its kind and value as one text,
// versioned and checksummed, written to a file (--export-save) or the clipboard (the
// option panel's save code) and read back on another device.
//
//   FernHollowSave 1
//   i "DiaCount_Fernhollow" 8
//   f "AutoSpeedFernhollow" 0.49
//   t "TileListFernhollow" "F0,L2"
//   sum 5d3c0e7a1f2b4c68
//
// Keys and texts are quoted with C escapes, so every line stays one line; the sum is
// FNV-1a 64 over every line before it, each with its line end. A save is checked whole
// before anything is written: its version, its sum, and every key against the stored
// ranges, so a damaged or hand-edited one changes nothing.
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace fh {

inline constexpr int kSaveVersion = 1;
inline constexpr const char* kSaveHead = "FernHollowSave";
// Far above any saved game (a few hundred keys): a pasted novel is refused unread.
inline constexpr std::size_t kMostSaveBytes = 4 * 1024 * 1024;

using SaveEntries = std::vector<std::pair<std::string, StoredValue>>;

// What is wrong with a save, each with words of its own for the player.
enum class SaveProblem { None, Empty, NotASave, TooLarge, NewerVersion, BadVersion, BadSum, BadLine, DoubleKey, UnknownKey, WrongKind, OutOfRange };

struct SaveCheck {
    SaveProblem problem = SaveProblem::None;
    std::string detail;  // the key or line it is about
    SaveEntries entries; // only when there is no problem
    bool ok() const { return problem == SaveProblem::None; }
};

// The store's keys and values as a save, in key order.
SaveEntries storeEntries(PrefsStore& store);
std::string writeSave(const SaveEntries& entries);
// Reads and checks a save; line ends of any system, and space around the whole, pass.
SaveCheck readSave(const std::string& text);
// Whether `value` under `key` is something the game writes there; "" or why not.
std::string checkStoredValue(const std::string& key, const StoredValue& value);

// Why a save was refused, for the player: "The save code is damaged (checksum)."
std::string saveProblemText(const SaveCheck& check, bool korean);

}  // namespace fh
