#pragma once
// The properties a provider plug-in's bundle declares about itself, and the reading of them
// into a PlugInProvider. Nothing of a property file is trusted: every value is type-checked, and
// every text must fit the 256-byte buffer of the contract (at most 255 UTF-8 bytes); a locale
// name must also be a plain locale name. Constant tables and a pure reader: safe from any thread.

#include "core/ServiceTypes.h"
#include "platform/PropertyValue.h"
#include "plugin-api/PlugInCapabilities.h"

#include <string>

namespace quorlex {

class PlugInProvider;

// The keys, in the order they are read.
extern const char *const kPlugInNameKey;         // "QVPlugInName"
extern const char *const kPlugInTypesKey;        // "CFPlugInTypes"
extern const char *const kPlugInVersionKey;      // "QVPlugInVersion"
extern const char *const kPlugInUpdateKey;       // "QVPlugInUpdate"
extern const char *const kPlugInBlockBasedKey;   // "QVPlugInBlockBased"
extern const char *const kPlugInBaseNameKey;     // "QVPlugInBaseName"
extern const char *const kPlugInBaseVersionKey;  // "QVPlugInBaseVersion"
extern const char *const kPlugInServicesKey;     // "QVPlugInServices"
extern const char *const kPlugInLanguagesKey;    // "QVPlugInLanguages"
extern const char *const kPlugInCapabilitiesKey; // "QVPlugInCapabilities"
// The two further keys of "QVPlugInLanguages" for the user-dictionary service.
extern const char *const kUserDictionarySpellingKey;    // "UserDictionarySpellingService"
extern const char *const kUserDictionaryHyphenationKey; // "UserDictionaryHyphenationService"

// The texts that stand for a value that does not fit.
extern const char *const kInvalidPlugInName;        // "Invalid plug-in name"
extern const char *const kInvalidPlugInBaseName;    // "Invalid plug-in base name"
extern const char *const kInvalidPlugInBaseVersion; // "Invalid plug-in base version"

// The ServiceType of a service name (compared byte for byte); kServiceTypeUnknown for any
// other name.
unsigned short ServiceTypeOfName(const std::string &name);
// The CapabilityId of a capability name (compared byte for byte); kCapabilityUnknown for any
// other name.
constexpr unsigned short kCapabilityUnknown = kQVPCapabilityEnd;
unsigned short CapabilityOfName(const std::string &name);
// "Yes" in any letter case.
bool IsYes(const platform::PropertyValue *value);
// A name a provider may offer as a language: letters, digits, "_", "-" and "@" only, so that
// it can never name another folder where the library makes folders of language names.
bool IsPlugInLocaleName(const std::string &name);

// Reads the bundle's properties into provider, in the order of the keys above. Stops, keeping
// what was read, at the first required key that is missing or of the wrong kind; a value that
// does not fit is replaced or skipped as the key's rule says. Exceptions pass to the caller.
void ReadPlugInProperties(const platform::PropertyDictionary &info, PlugInProvider &provider);

} // namespace quorlex
