/*
 * Gives the plug-in's namespace its own constants, each copied from the global one of the same
 * name. The leading :: is needed, because the bare name would mean the constant being defined.
 */
#include "VemoUDPlugin/PlugInIdentifiers.h"

#include "plugin-api/PlugInIdentifiers.h"

namespace QVUDPlugin {

const CFUUIDBytes IID_IUnknown = ::IID_IUnknown;
const CFUUIDBytes IID_ITypeInfo = ::IID_ITypeInfo;
const CFUUIDBytes IID_IClassFactory = ::IID_IClassFactory;
const CFUUIDBytes IID_IQVPProvider = ::IID_IQVPProvider;
const CFUUIDBytes IID_IQVPWordBasedSpellChecker = ::IID_IQVPWordBasedSpellChecker;
const CFUUIDBytes IID_IQVPHyphenation = ::IID_IQVPHyphenation;
const CFUUIDBytes IID_IQVPUserDictionary = ::IID_IQVPUserDictionary;
const CFUUIDBytes CLSID_SampleProvider = ::CLSID_SampleProvider;

} // namespace QVUDPlugin
