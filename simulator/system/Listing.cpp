#include <dirent.h>

#include "simulator/system/MappedPath.h"
#include "simulator/system/Next.h"

extern "C" DIR* opendir(const char* name) { return NEXT(opendir)(sim::MappedPath(name)); }
