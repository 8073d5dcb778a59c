#include "plugins/PlugInBundleProperties.h"

#include "core/ServiceTypes.h"
#include "platform/Uuid.h"
#include "plugin-api/PlugInCapabilities.h"
#include "plugins/PlugInProvider.h"

#include <cstring>

namespace quorlex {

using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;
using platform::ReadBoundedText;
using platform::TextRead;

const char *const kPlugInNameKey = "QVPlugInName";
const char *const kPlugInTypesKey = "CFPlugInTypes";
const char *const kPlugInVersionKey = "QVPlugInVersion";
const char *const kPlugInUpdateKey = "QVPlugInUpdate";
const char *const kPlugInBlockBasedKey = "QVPlugInBlockBased";
const char *const kPlugInBaseNameKey = "QVPlugInBaseName";
const char *const kPlugInBaseVersionKey = "QVPlugInBaseVersion";
const char *const kPlugInServicesKey = "QVPlugInServices";
const char *const kPlugInLanguagesKey = "QVPlugInLanguages";
const char *const kPlugInCapabilitiesKey = "QVPlugInCapabilities";
const char *const kUserDictionarySpellingKey = "UserDictionarySpellingService";
const char *const kUserDictionaryHyphenationKey = "UserDictionaryHyphenationService";

const char *const kInvalidPlugInName = "Invalid plug-in name";
const char *const kInvalidPlugInBaseName = "Invalid plug-in base name";
const char *const kInvalidPlugInBaseVersion = "Invalid plug-in base version";

namespace {

struct ServiceName {
    const char *name;
    unsigned short type;
};

// Each name serves twice: it is matched against the bundle's service list, and ReadServices then
// uses it as the key of that service's locale array. Changing a name here therefore changes both
// lookups.
const ServiceName kServiceNames[] = {
    {"SpellingService", kServiceTypeSpelling},
    {"HyphenationService", kServiceTypeHyphenation},
    {"ThesaurusService", kServiceTypeThesaurus},
    {"UserDictionaryService", kServiceTypeUserDictionary},
};

// Ends the reading of a bundle's properties at a required key that is missing.
struct ReadingStops {};

// A text that fits the buffer, or the replacement when one does not.
std::string TextOr(const PropertyValue *value, const char *replacement, bool &present) {
    std::string text;
    const TextRead read = ReadBoundedText(value, text);
    // Absent also returns the replacement, so the caller has to check present before using the
    // text. A base name too long for the buffer gives present true and the replacement, while a
    // missing key gives present false.
    present = read != TextRead::Absent;
    return read == TextRead::Read ? text : std::string(replacement);
}

// The locales of the array under key, each that fits and is a plain locale name, in order.
std::vector<std::string> LocalesUnder(const PropertyDictionary &languages, const char *key) {
    std::vector<std::string> locales;
    // A missing array gives an empty list and no ReadingStops, so a service without locales of its
    // own does not end the reading.
    const PropertyArray *array = languages.GetArray(key);
    if (!array)
        return locales;
    for (const PropertyValue &element : *array) {
        std::string locale;
        if (ReadBoundedText(&element, locale) == TextRead::Read && IsPlugInLocaleName(locale))
            locales.push_back(locale);
    }
    return locales;
}

// An update gets only the locale and the type: subKind has no effect there, so the spelling and
// hyphenation locales of a user dictionary are added alike.
void AddLocales(PlugInProvider &provider, const std::vector<std::string> &locales,
                unsigned short type, unsigned short subKind) {
    for (const std::string &locale : locales) {
        if (provider.IsUpdate())
            provider.AddUpdateLanguage(locale, type);
        else
            provider.AddLanguage(locale, type, subKind);
    }
}

void ReadServices(const PropertyDictionary &info, PlugInProvider &provider) {
    const PropertyArray *services = info.GetArray(kPlugInServicesKey);
    if (!services)
        throw ReadingStops();
    for (const PropertyValue &element : *services) {
        std::string name;
        if (ReadBoundedText(&element, name) != TextRead::Read)
            continue; // "Invalid service name": no service has it
        const unsigned short type = ServiceTypeOfName(name);
        if (type == kServiceTypeUnknown)
            continue;
        if (provider.IsUpdate())
            provider.AddUpdateService(type);
        else
            provider.AddService(type);
        // Looked up only after a known service has been added. A bundle that lists services but
        // has no languages dictionary thus keeps its first known service, then stops before the
        // capabilities; if no listed service is known, the missing key is never noticed.
        const PropertyDictionary *languages = info.GetDictionary(kPlugInLanguagesKey);
        if (!languages)
            throw ReadingStops();
        AddLocales(provider, LocalesUnder(*languages, name.c_str()), type,
                   kUserDictionaryForSpelling);
        // The user-dictionary service can draw locales from three keys: its own name, read above
        // with the spelling sub-kind, and these two. The same locale under both further keys is
        // added twice, once for each sub-kind.
        if (type == kServiceTypeUserDictionary) {
            AddLocales(provider, LocalesUnder(*languages, kUserDictionarySpellingKey), type,
                       kUserDictionaryForSpelling);
            AddLocales(provider, LocalesUnder(*languages, kUserDictionaryHyphenationKey), type,
                       kUserDictionaryForHyphenation);
        }
    }
}

// An unknown capability name is skipped and the rest are still read. This is the last step, so a
// missing array costs nothing but the capabilities.
void ReadCapabilities(const PropertyDictionary &info, PlugInProvider &provider) {
    const PropertyArray *capabilities = info.GetArray(kPlugInCapabilitiesKey);
    if (!capabilities)
        throw ReadingStops();
    for (const PropertyValue &element : *capabilities) {
        std::string name;
        if (ReadBoundedText(&element, name) != TextRead::Read)
            continue; // "Invalid capability name": no capability has it
        const unsigned short id = CapabilityOfName(name);
        if (id != kCapabilityUnknown)
            provider.AddCapability(id, name);
    }
}

} // namespace

unsigned short ServiceTypeOfName(const std::string &name) {
    // The whole string is compared, so "spellingservice" or "SpellingService " finds no row.
    for (const ServiceName &service : kServiceNames) {
        if (name == service.name)
            return service.type;
    }
    return kServiceTypeUnknown;
}

unsigned short CapabilityOfName(const std::string &name) {
    for (const QVPCapability &capability : kQVPCapabilities) {
        if (name == capability.name)
            return capability.id;
    }
    return kCapabilityUnknown;
}

bool IsYes(const PropertyValue *value) {
    std::string text;
    // The length test keeps the three index reads below in range and also rejects longer texts:
    // "YES" passes, "Yes " with a trailing space does not.
    if (ReadBoundedText(value, text) != TextRead::Read || text.size() != 3)
        return false;
    // ASCII letter case only: the machine's locale plays no part.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(text[0]) == 'y' && lower(text[1]) == 'e' && lower(text[2]) == 's';
}

namespace {

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetterOrDigit(char c) {
    return IsLowerLetter(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The locale of every language, which the library writes "all" where it names folders.
const char kEveryLanguageLocale[] = "lang_neutral";
// The folder names the library gives its own folders where a language's folder may stand: a
// language code has their shape. ("all" is the folder of every language; the library's other
// folder names have no language shape, and IsPlugInLocaleName refuses them for that.)
const char *const kReservedFolderNames[] = {"all"};

// The letters and digits from at, at least one and at most limit; the index after them, or
// npos when there are none or more.
std::size_t PartEnd(const std::string &name, std::size_t at, std::size_t limit) {
    std::size_t end = at;
    while (end < name.size() && IsLetterOrDigit(name[end]))
        ++end;
    return end == at || end - at > limit ? std::string::npos : end;
}

} // namespace

bool IsPlugInLocaleName(const std::string &name) {
    if (name == kEveryLanguageLocale)
        return true;
    // The language: two or three lower-case letters.
    std::size_t at = 0;
    while (at < name.size() && at < 4 && IsLowerLetter(name[at]))
        ++at;
    if (at < 2 || at > 3)
        return false;
    // Parts of region or script, each after "_" or "-".
    while (at < name.size() && (name[at] == '_' || name[at] == '-')) {
        at = PartEnd(name, at + 1, 8);
        if (at == std::string::npos)
            return false;
    }
    // One variant, after "@" or "+".
    if (at < name.size() && (name[at] == '@' || name[at] == '+')) {
        at = PartEnd(name, at + 1, 32);
        if (at == std::string::npos)
            return false;
    }
    if (at != name.size())
        return false;
    // The folder the library would name after the language: the locale without its variant.
    std::string folder = name.substr(0, name.find_first_of("@+"));
    for (char &c : folder)
        c = Lower(c);
    for (const char *reserved : kReservedFolderNames) {
        if (folder == reserved)
            return false;
    }
    return true;
}

std::optional<platform::Uuid> PlugInClassIdentifier(const PropertyDictionary &info,
                                                    std::string &why) {
    const PropertyDictionary *types = info.GetDictionary(kPlugInTypesKey);
    if (!types) {
        why = std::string(kPlugInTypesKey) + " is missing or no dictionary";
        return std::nullopt;
    }
    const platform::PropertyEntry *first = types->First();
    if (!first) {
        why = std::string(kPlugInTypesKey) + " declares no type";
        return std::nullopt;
    }
    const std::optional<platform::Uuid> classId = platform::Uuid::Parse(first->key);
    if (!classId) {
        // A key may be long: the message shows its start.
        constexpr std::size_t kShown = 40;
        why = "the first type of " + std::string(kPlugInTypesKey) + ", \"" +
              first->key.substr(0, kShown) + (first->key.size() > kShown ? "..." : "") +
              "\", is no identifier";
        return std::nullopt;
    }
    if (classId->IsNull()) {
        why = "the first type of " + std::string(kPlugInTypesKey) + " is the null identifier";
        return std::nullopt;
    }
    return classId;
}

void ReadPlugInProperties(const PropertyDictionary &info, PlugInProvider &provider) {
    try {
        // The class identifier: the first type the plug-in declares.
        std::string why;
        const std::optional<platform::Uuid> classId = PlugInClassIdentifier(info, why);
        if (!classId)
            throw ReadingStops();
        provider.SetClassID(classId->Bytes());

        if (!info.Contains(kPlugInVersionKey))
            throw ReadingStops();
        if (IsYes(info.Find(kPlugInUpdateKey)))
            provider.SetUpdate();
        if (IsYes(info.Find(kPlugInBlockBasedKey)))
            provider.SetBlockBased();
        bool present = false;
        const std::string baseName =
            TextOr(info.Find(kPlugInBaseNameKey), kInvalidPlugInBaseName, present);
        if (present)
            provider.SetBaseName(baseName);
        const std::string baseVersion =
            TextOr(info.Find(kPlugInBaseVersionKey), kInvalidPlugInBaseVersion, present);
        if (present)
            provider.SetBaseVersion(baseVersion);

        ReadServices(info, provider);
        ReadCapabilities(info, provider);
    } catch (const ReadingStops &) {
        // The provider keeps what was read before the missing key.
    }
}

} // namespace quorlex
