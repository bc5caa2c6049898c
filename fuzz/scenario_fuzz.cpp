// Scenario lines: any line is read as a command or refused with a message, never with
// a fault, and a command written out reads back as the same command.
#include "fuzz_target.h"
#include "platform/scenario.h"

FH_FUZZ_TARGET(scenario) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        std::string error;
        const auto command = fh::parseScenarioLine(line, error);
        FH_FUZZ_CHECK(command.has_value() == error.empty());
        if (!command) continue;
        const std::string again = fh::scenarioLineText(*command);
        std::string againError;
        FH_FUZZ_CHECK(fh::parseScenarioLine(again, againError) == command);
    }
    return 0;
}
