/*
 * Starts child processes and reads their CPU time and memory from Linux's /proc. A caller takes
 * the pid from spawn(), may sample it while the process runs, and ends with waitFor(), which reaps
 * it; launch() joins the two for programs that need no sampling. The readers keep no state and
 * report a file they cannot open as a negative value.
 */
#include "launch.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fh::bench {

pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Ours go before the inherited ones without removing duplicates, so a lookup that takes the
    // first match, as glibc's getenv does, finds the new value.
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number rather than setting errno, and looks for a bare name in PATH.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

int waitFor(pid_t pid) {
    // Passes on a failed spawn(). It also keeps -1 from waitpid, where it would mean any child.
    if (pid <= 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int launch(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return waitFor(spawn(program, args, env));
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The name in parentheses may hold spaces; the fields after it are plain.
    auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space, so the first field read is number 3 and i below is the
    // field's number in the file.
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoll(f);
        if (i == 15) stime = std::stoll(f);
    }
    // Clock ticks to seconds: 250 + 50 ticks at 100 a second are 3.0.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

long peakResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

Resident residentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Resident r;
    std::string line;
    while (std::getline(in, line)) {
        // The colon in each label keeps longer names that begin alike from matching.
        if (line.rfind("Rss:", 0) == 0) r.total = std::stol(line.substr(4));
        if (line.rfind("Anonymous:", 0) == 0) r.anonymous = std::stol(line.substr(10));
        // Two lines add up here. The max in the sum turns the initial -1 into 0: 100 and 300 give
        // 400, not 399.
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            r.unshared = std::max(r.unshared, 0L) + std::stol(line.substr(14));
        if (line.rfind("Pss:", 0) == 0) r.proportional = std::stol(line.substr(4));
    }
    return r;
}

}  // namespace fh::bench
