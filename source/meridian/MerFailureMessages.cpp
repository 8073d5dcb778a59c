/*
 * Builds failure texts from a service name, a language and, where the provider has one, its
 * dictionary folder.
 */
#include "meridian/MerFailureMessages.h"

#include "LanguageLocaleTable.h"
#include "meridian/MeridianProvider.h"

namespace quorlex {

std::string MerLanguageText(unsigned short language) {
    if (language < kLanguageTableSize && language != kLanguageUnknown)
        return LanguageIdToLocale(language);
    return "language " + std::to_string(language);
}

std::string MerNoDictionaryMessage(const char *what, unsigned short language, IProvider *provider) {
    std::string text = std::string("No ") + what + " for " + MerLanguageText(language);
    // A null provider or one of another type fails the cast, which leaves a text such as "No
    // thesaurus for language 0".
    if (const MeridianProvider *meridian = dynamic_cast<const MeridianProvider *>(provider))
        text += " in the Meridian dictionary folder " + meridian->GetFolder().GetPath();
    return text;
}

} // namespace quorlex
