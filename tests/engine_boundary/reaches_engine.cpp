// Built with the engine's flags: the engine's own headers are in reach.
#include "platform/object.h"
#include "platform/ui.h"
