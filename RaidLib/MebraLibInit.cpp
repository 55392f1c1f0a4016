#include "RaidLib/MebraLibInit.h"

#include "RaidLib/MebraLib.h"

std::atomic<bool> MebraLibInit::isInstance = false;

MebraLibInit::MebraLibInit() : owner(!isInstance.exchange(true)) {
    if (owner) MebraLib::Init();
}

MebraLibInit::~MebraLibInit() {
    if (owner) MebraLib::Finish();
}
