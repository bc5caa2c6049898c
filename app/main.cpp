// fernhollow: the game, in a window or headless.
#include "fern_hollow.h"
#include "platform/app.h"

int main(int argc, char** argv) { return fh::runProgram(fh::fernHollow(), argc, argv); }
