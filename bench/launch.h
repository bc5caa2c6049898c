#pragma once
// Programs the benchmarks start beside themselves: the game and its yardsticks.
#include <string>
#include <vector>

#include <sys/types.h>

namespace fh::bench {

// Starts a program; `env` entries ("NAME=value") are added to ours. -1 when it
// cannot start.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// Waits for it to end: its exit status (-1 when it did not exit by itself).
int waitFor(pid_t pid);
// Runs a program to its end.
int launch(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Seconds of CPU a running process has spent, all its threads; negative when gone.
double cpuSeconds(pid_t pid);
// The highest resident memory of a running process so far, in KiB; negative when gone.
long peakResidentKiB(pid_t pid);
// A running process's resident memory now, in KiB: in all, and of it the anonymous
// pages (heap, pictures, stacks); the rest are mapped files (program and libraries'
// code and data, fonts) and memory shared with the display. Negative when gone.
// Private pages are those no other process shares: the anonymous ones and a library's
// pages written at load (relocations).
struct Resident {
    long total = -1, anonymous = -1, unshared = -1;
    long proportional = -1;  // shared pages counted by the share of them that is this process's
};
Resident residentKiB(pid_t pid);

}  // namespace fh::bench
