/*
 * Fetches pages from a time server, either at a set address or from a local program started on
 * demand. For the local one, get() parks requests while poll() starts the program, reads its
 * address from its first line and then sends them on. The state goes from Stopped through Wanted
 * and Starting to Ready, and back to Stopped when the start fails or the program ends. Parked
 * requests move only when poll() is called, so it has to be called regularly.
 */
#include "platform/time_server.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace fh {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so the start limit stays
    // true.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string timeServerSetting(const std::optional<std::string>& settingsJson) {
    if (!settingsJson) return TimeServer::kLocal;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so falls to the local setting below.
    auto settings = nlohmann::json::parse(*settingsJson, nullptr, false);
    if (!settings.is_object() || !settings.contains("timeServer") || !settings["timeServer"].is_string())
        return TimeServer::kLocal;
    std::string value = settings["timeServer"].get<std::string>();
    return value.empty() ? TimeServer::kLocal : value;
}

std::string pageAddress(const std::string& address, const std::string& page) {
    if (endsWith(address, "/" + page)) return address;
    return endsWith(address, "/") ? address + page : address + "/" + page;
}

std::optional<int> portFromLine(const std::string& line) {
    // the number that ends the line: "40321", "port 40321", "listening on 127.0.0.1:40321"
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    std::size_t begin = end;
    while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9') --begin;
    // At most five digits, so stoi cannot overflow; 99999 still gets through and is caught by the
    // range check.
    if (begin == end || end - begin > 5) return std::nullopt;
    if (begin > 0 && line[begin - 1] != ' ' && line[begin - 1] != ':' && line[begin - 1] != '\t') return std::nullopt;
    const int port = std::stoi(line.substr(begin, end - begin));
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

std::optional<std::string> localServerAddress(const std::string& line) {
    if (isWebAddress(line)) {
        // scheme and host with its port; the page is named when asked
        const auto hostStart = line.find("://") + 3;
        const auto pathStart = line.find('/', hostStart);
        if (pathStart == hostStart) return std::nullopt;
        return line.substr(0, pathStart);
    }
    if (auto port = portFromLine(line)) return "http://127.0.0.1:" + std::to_string(*port);
    return std::nullopt;
}

TimeServer::TimeServer(Http& http, const std::string& setting, LocalProgram localProgram)
    : http_(http), local_(setting == kLocal), program_(std::move(localProgram)) {
    if (!local_) address_ = setting;
}

HttpRequest TimeServer::get(const std::string& page) {
    if (!local_) return http_.get(pageAddress(address_, page));
    if (state_ == LocalState::Ready) return http_.get(pageAddress(address_, page));
    if (state_ == LocalState::Stopped) {
        state_ = LocalState::Wanted;
        // The next poll carries this very number and does not start the program; the one after
        // does. Asked when polls_ is 7, poll 7 passes and poll 8 starts it.
        wantedAt_ = polls_;
    }
    auto request = std::make_shared<HttpExchange>();
    // The caller keeps this same exchange, which is later handed to the fetch or failed, so it
    // need not ask again.
    waiting_.push_back({page, request});
    return request;
}

void TimeServer::poll() {
    if (!local_) return;
    const unsigned poll = polls_++;
    if (state_ == LocalState::Wanted && poll != wantedAt_) startLocal();
    if (state_ == LocalState::Ready) {
        if (!child_.running()) {
            logLine("time server: the local server has ended; the next request starts it again");
            child_.end();
            state_ = LocalState::Stopped;
            // This address belonged to the ended program; the next start names its own.
            address_.clear();
        }
        return;
    }
    if (state_ != LocalState::Starting) return;
    if (auto line = child_.readLine()) {
        auto address = localServerAddress(*line);
        if (!address) return failStart("its first line \"" + line->substr(0, 64) + "\" names no address");
        address_ = *address;
        state_ = LocalState::Ready;
        logf("time server: {} started at {}", program_.path, address_);
        for (auto& w : waiting_) http_.fetch(pageAddress(address_, w.page), w.request);
        waiting_.clear();
        return;
    }
    // Tested after reading, so a line the program managed to print before ending still counts.
    if (child_.outputClosed() || !child_.running()) return failStart("it ended without naming its port");
    if (steadySeconds() - startedAt_ > program_.startSeconds) failStart("it named no port in time");
}

void TimeServer::startLocal() {
    std::string error;
    if (program_.path.empty() || !child_.start(program_.path, program_.args, error)) {
        // With an empty path start() was never called, so `error` has to be filled in here.
        if (program_.path.empty()) error = "no program";
        logf("time server: cannot start the local server: {}", error);
        state_ = LocalState::Stopped;
        for (auto& w : waiting_) w.request->fail("the local time server did not start: " + error);
        waiting_.clear();
        return;
    }
    state_ = LocalState::Starting;
    startedAt_ = steadySeconds();
}

void TimeServer::failStart(const std::string& why) {
    logf("time server: the local server failed to start: {}", why);
    child_.end();
    // Stopped lets the next get() ask for a new start, so one failure is not final.
    state_ = LocalState::Stopped;
    for (auto& w : waiting_) w.request->fail("the local time server did not start: " + why);
    waiting_.clear();
}

}  // namespace fh
