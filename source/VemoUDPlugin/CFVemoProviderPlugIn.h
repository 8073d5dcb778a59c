#pragma once
// The provider object that the plug-in's class factory makes: a QVPlugInProvider that counts
// itself as an instance of its factory while it lives. Any thread, as QVPlugInProvider.

#include "VemoUDPlugin/QVPlugInProvider.h"
#include "platform/CFUUID.h"

class CFVemoProviderPlugIn : public QVUDPlugin::QVPlugInProvider {
public:
    // Keeps the factory (identifier objects live for the whole process, so keeping one needs no
    // retain) and counts the new object as one of its instances.
    explicit CFVemoProviderPlugIn(CFUUIDRef factoryID);
    ~CFVemoProviderPlugIn() override;

    CFUUIDRef FactoryID() const { return factoryID; }

private:
    CFUUIDRef factoryID;
};
