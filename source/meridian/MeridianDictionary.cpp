/*
 * Presents one provider dictionary through the IDictionary interface. The constructors take either
 * file URLs or a lexicon, derive the engine language from the library's language and start the
 * dictionary active. Activate and Deactivate flip the atomic flag and, through NotifyChange, pass
 * the language to the owning provider.
 */
#include "meridian/MeridianDictionary.h"

#include "engine/base/languages.h"
#include "meridian/MerDictionaryBase.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MeridianProvider.h"

namespace quorlex {

MeridianDictionary::MeridianDictionary(const FileURL &first, const FileURL &second,
                                       unsigned short language, unsigned short type,
                                       unsigned short subtype)
    : type(type), subtype(subtype), language(language), active(true),
      engineLanguage(MerEngineLanguage(language)), firstFile(first), secondFile(second) {}

MeridianDictionary::MeridianDictionary(const FileURL &first, unsigned short language,
                                       unsigned short type, unsigned short subtype)
    : MeridianDictionary(first, FileURL(), language, type, subtype) {}

MeridianDictionary::MeridianDictionary(std::unique_ptr<MerDictionaryBase> lexicon,
                                       unsigned short language, unsigned short type,
                                       unsigned short subtype)
    : type(type), subtype(subtype), language(language), active(true),
      engineLanguage(MerEngineLanguage(language)), lexicon(std::move(lexicon)) {}

// Defaulted here, where MerDictionaryBase is a complete type, because the unique_ptr needs that to
// delete the lexicon.
MeridianDictionary::~MeridianDictionary() = default;

const char *MeridianDictionary::GetPath() { return firstFile.c_str(); }

unsigned short MeridianDictionary::GetDictionaryType() { return type; }

unsigned short MeridianDictionary::GetDictionarySubtype() { return subtype; }

unsigned short MeridianDictionary::GetLanguage() { return language; }

IWordList *MeridianDictionary::GetAddedWords() { return nullptr; }

IWordList *MeridianDictionary::GetExcludedWords() { return nullptr; }

LM_UniString MeridianDictionary::GetName() {
    if (!displayName.empty())
        return LM_UniString(displayName);
    return LM_UniString(mer_lang_name(engineLanguage));
}

// An empty name is stored too, and makes GetName fall back to the engine language's name.
void MeridianDictionary::SetDisplayName(const char *name) {
    if (name)
        displayName = name;
}

void MeridianDictionary::Activate() {
    // exchange returns the old value, so when two threads activate at once only the one that
    // really changed the flag notifies, and activating an active dictionary causes no rebuild.
    if (!active.exchange(true))
        NotifyChange();
}

void MeridianDictionary::Deactivate() {
    if (active.exchange(false))
        NotifyChange();
}

bool MeridianDictionary::IsActive() { return active.load(); }

bool MeridianDictionary::IsReadOnly() { return true; }

void MeridianDictionary::NotifyChange() {
    // Until SetOwner has been given a provider, a switch changes the flag and tells nobody.
    if (owner)
        owner->NotifyDictionariesChanged(language);
}

} // namespace quorlex
