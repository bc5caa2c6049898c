// fernhollow: the game, in a window or headless.
#include <cstring>
#include <iostream>

#include "fern_hollow.h"
#include "platform/app.h"
#include "shell/save_commands.h"

int main(int argc, char** argv) {
    const fh::AppIdentity identity = fh::fernHollow();
    // the saved game by hand: the command runs instead of the game
    if (auto status = fh::runSaveCommand(identity, argc, argv, std::cout, std::cerr)) return *status;
    const int status = fh::runProgram(identity, argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 && status == 0) std::cout << fh::saveCommandsUsage();
    return status;
}
