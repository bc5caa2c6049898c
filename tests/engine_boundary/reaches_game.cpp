// Built with the engine's flags, as if it lived in src/platform: a game header is out of
// the engine's reach, so this file must not build.
#include "grow/plants_grow_ctrl.h"
