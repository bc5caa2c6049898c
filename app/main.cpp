// fernhollow: the game, in a window or headless.
#include <iostream>

#include "fern_hollow.h"
#include "platform/app.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = fh::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "fernhollow: " << error << "\n"
                  << "usage: fernhollow [--data-dir DIR] [--lang ko|en] [--time-server URL|local] [--seed N]\n"
                  << "                  [--size WxH] [--headless] [--script FILE] [--frames N] [--screenshot FILE.png]\n";
        return 2;
    }
    fh::App app(fh::fernHollow(), std::move(*options));
    return app.run();
}
