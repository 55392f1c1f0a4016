#include "foundation/MebraEvent.h"

const char* const pEmpty = "";
