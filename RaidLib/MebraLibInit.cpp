#include "RaidLib/MebraLibInit.h"

#include <utility>

#include "RaidLib/MebraLib.h"

bool MebraLibInit::isInstance = false;

MebraLibInit::MebraLibInit() : owner(!std::exchange(isInstance, true)) {
    if (owner) MebraLib::Init();
}

MebraLibInit::~MebraLibInit() {
    if (owner) MebraLib::Finish();
}
