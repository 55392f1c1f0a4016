/*
 * Makes and destroys the library object behind the handle.
 */
#include "RaidLib/JavaInterface/MebraLibSDK.h"

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidLib/MebraLib.h"

krSDK::MebraLibSDK::MebraLibSDK() : lib_(newLibraryObject()) {}

// Defined here because deleting the object needs the complete MebraLib type.
krSDK::MebraLibSDK::~MebraLibSDK() = default;
