#pragma once
// The properties a provider plug-in's bundle declares about itself, and the reading of them
// into a PlugInProvider. Nothing of a property file is trusted: every value is type-checked, and
// every text must fit the 256-byte buffer of the contract (at most 255 UTF-8 bytes); a locale
// name must also be a language code (IsPlugInLocaleName). Constant tables and a pure reader: safe
// from any thread.

#include "core/ServiceTypes.h"
#include "platform/PropertyValue.h"
#include "platform/Uuid.h"
#include "plugin-api/PlugInCapabilities.h"

#include <optional>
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
// A name a provider may offer as a language: a language code, and nothing the library could
// take for one of its own folders where it makes folders of language names. That is
// "lang_neutral", or a language of two or three lower-case ASCII letters, then parts of region or
// script (1 to 8 ASCII letters or digits, each after "_" or "-"), then at most one variant (1 to
// 32 letters or digits after "@" or "+"): "de", "de_DE", "de_DE@1901", "en_US+Medical". Never
// one whose folder (the locale without its variant, in any letter case) is "all", the folder of
// every language's words.
bool IsPlugInLocaleName(const std::string &name);

// The plug-in's class identifier: the first key of "CFPlugInTypes", which must be an identifier
// other than the null one. None, with why saying so, when the key or the dictionary is missing
// or the key is no such identifier.
std::optional<platform::Uuid> PlugInClassIdentifier(const platform::PropertyDictionary &info,
                                                    std::string &why);

// Reads the bundle's properties into provider, in the order of the keys above. Stops, keeping
// what was read, at the first required key that is missing or of the wrong kind; a value that
// does not fit is replaced or skipped as the key's rule says. Exceptions pass to the caller.
void ReadPlugInProperties(const platform::PropertyDictionary &info, PlugInProvider &provider);

} // namespace quorlex
