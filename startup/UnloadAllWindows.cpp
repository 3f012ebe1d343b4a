#include "startup/UnloadAllWindows.h"
