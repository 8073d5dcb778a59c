/*
 * Ties the factory's instance count to object lifetime: the constructor registers the object, the
 * destructor unregisters it.
 */
#include "VemoUDPlugin/CFVemoProviderPlugIn.h"

#include "VemoUDPlugin/Server.h"

CFVemoProviderPlugIn::CFVemoProviderPlugIn(CFUUIDRef factoryID_) : factoryID(factoryID_) {
    QVUDPlugin::AddInstanceForFactory(factoryID);
}

CFVemoProviderPlugIn::~CFVemoProviderPlugIn() { QVUDPlugin::RemoveInstanceForFactory(factoryID); }
