#pragma once
// The user-dictionary plug-in's own copies of the contract's identifiers, with the same values.
// A plug-in module exports them beside its entry points; they live in the plug-in's namespace
// so that inside the library they stand apart from the host's constants of the same names.
// Constant data: safe from any thread.

#include "LM_Export.h"
#include "platform/CFUUIDBytes.h"

namespace QVUDPlugin {

LM_EXPORT extern const CFUUIDBytes IID_IUnknown;
LM_EXPORT extern const CFUUIDBytes IID_ITypeInfo;
LM_EXPORT extern const CFUUIDBytes IID_IClassFactory;
LM_EXPORT extern const CFUUIDBytes IID_IQVPProvider;
LM_EXPORT extern const CFUUIDBytes IID_IQVPWordBasedSpellChecker;
LM_EXPORT extern const CFUUIDBytes IID_IQVPHyphenation;
LM_EXPORT extern const CFUUIDBytes IID_IQVPUserDictionary;
LM_EXPORT extern const CFUUIDBytes CLSID_SampleProvider;

} // namespace QVUDPlugin
