/*
 * Builds the driver object for a stacking brand and tells which brands need an address.
 */
#include "engine/scope/StackDsoFactory.h"

#include "engine/scope/AgiDso.h"
#include "engine/scope/GwDso.h"
#include "engine/scope/HamegRsDso.h"
#include "engine/scope/LeCroyDso2.h"
#include "engine/scope/TekDso.h"
#include "engine/scope/VqDso.h"

StackDso* createStackDso(int brand) {
    switch (brand) {
    case StackDso::BrandVelqor:
        return new VqDso;
    case StackDso::BrandAgilent:
    case StackDso::BrandKeysight:
        return new AgiDso;
    case StackDso::BrandGwInstek:
        return new GwDso;
    case StackDso::BrandHameg:
        return new HAMEGDso;
    case StackDso::BrandLeCroy:
        return new LeCroyDso2;
    case StackDso::BrandRohdeSchwarz:
        return new RSDso;
    case StackDso::BrandTektronix:
        return new TekDso;
    default:
        return nullptr;
    }
}

// Relies on the order of the Brand values: a brand added after BrandTektronix reads as false until
// the upper limit moves.
bool stackBrandUsesAddress(int brand) {
    return brand >= StackDso::BrandAgilent && brand <= StackDso::BrandTektronix &&
           brand != StackDso::BrandGwInstek;
}
