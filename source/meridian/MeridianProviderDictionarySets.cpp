// The provider's dictionary sets: which dictionaries a set of each service holds, in the order
// the services search them.
#include "meridian/MeridianProvider.h"

#include "core/ServiceTypes.h"
#include "meridian/MerCoreLex.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFileKindTable.h"
#include "meridian/MerHsp.h"
#include "meridian/MerLex.h"
#include "meridian/MeridianDictionary.h"
#include "meridian/MeridianDictionarySet.h"
#include "meridian/MeridianLanguageFiles.h"

#include <algorithm>
#include <memory>

namespace quorlex {

namespace {

// Works on its own copy, so the caller's list keeps its order. Files of equal name stay in the
// order they came in, which makes the choice of front() repeatable for a given scan.
std::vector<MeridianFile> SortedByName(std::vector<MeridianFile> files) {
    std::stable_sort(files.begin(), files.end(), [](const MeridianFile &a, const MeridianFile &b) {
        return a.GetName() < b.GetName();
    });
    return files;
}

} // namespace

// Owners are set in one pass after the fill, so a dictionary added by any of the fill methods gets
// one without further code. The cast holds because those methods insert nothing but
// MeridianDictionary objects; a set given another kind of dictionary would break it.
void MeridianProvider::FillDictionarySet(MeridianDictionarySet *set, unsigned short type,
                                         unsigned short language) {
    FillDictionarySetFor(set, type, language);
    for (auto it = set->Begin(); it != set->End(); ++it)
        static_cast<MeridianDictionary *>(*it)->SetOwner(this);
}

// User dictionaries get the same contents as spelling. A service type without a case leaves the
// set empty rather than failing.
void MeridianProvider::FillDictionarySetFor(MeridianDictionarySet *set, unsigned short type,
                                            unsigned short language) {
    switch (type) {
    case kServiceTypeSpelling:
    case kServiceTypeUserDictionary:
        FillSpellingSet(set, language);
        break;
    case kServiceTypeHyphenation:
        FillHyphenationSet(set, language);
        break;
    case kServiceTypeThesaurus:
        FillThesaurusSet(set, language);
        break;
    default:
        break;
    }
}

// Insertion order is search order: the core lexicon, then the fca and tri pair or else the first
// main lexicon, then the supplementary ones. The folder must be scanned and the language must have
// files, since at() throws otherwise; GetDictionarySet checks both before it fills.
void MeridianProvider::FillSpellingSet(MeridianDictionarySet *set, unsigned short language) {
    const MeridianLanguageFiles &files = *contents.languageFiles.at(language);
    // Only the first core lexicon by name is used.
    const std::vector<MeridianFile> cores = SortedByName(files.GetFiles(kMerFileCoreLexicon));
    if (!cores.empty()) {
        set->InsertOwned(set->Begin(), std::make_unique<MeridianDictionary>(
                                           std::make_unique<MerCoreLex>(cores.front().GetPath()),
                                           language, kMerDictionaryMain, kMerSubtypeCore));
    }
    // Every thread's services share these lexicons, so they hold phonetic data of the
    // provider's own rather than data of the thread that happens to fill the set.
    const boost::shared_ptr<MeridianPhoneticData> phonetic = GetSharedPhoneticData(language);

    bool triAdded = false;
    const std::vector<MeridianFile> fca = files.GetFiles(kMerFileFcaLexicon);
    const std::vector<MeridianFile> hsp = files.GetFiles(kMerFileTriLexicon);
    // The pair makes one dictionary and needs both files; with just one of them the main lexicon
    // is used instead.
    if (!fca.empty() && !hsp.empty()) {
        set->InsertOwned(set->End(),
                         std::make_unique<MeridianDictionary>(
                             std::make_unique<MerHsp>(hsp.front().GetPath(), fca.front().GetPath()),
                             language, kMerDictionaryMain, kMerSubtypeFull));
        triAdded = true;
    }
    // Main lexicons need phonetic data.
    if (!phonetic)
        return;
    const std::vector<MeridianFile> mains = SortedByName(files.GetFiles(kMerFileMainLexicon));
    if (mains.empty())
        return;
    // Each call opens a MerLex of its own over the file, but all of them share the one phonetic
    // object, which stays alive as long as any of them holds it.
    auto addMain = [&](const MeridianFile &file, unsigned short type) {
        std::unique_ptr<MeridianDictionary> dictionary = std::make_unique<MeridianDictionary>(
            std::make_unique<MerLex>(file.GetPath(), phonetic), language, type, kMerSubtypeFull);
        dictionary->SetDisplayName(GetDisplayName(file.GetName()));
        set->InsertOwned(set->End(), std::move(dictionary));
    };
    if (!triAdded)
        addMain(mains.front(), kMerDictionaryMain);
    // The engine's own German gets no supplementary lexicons.
    if (mains.size() >= 2 && language != kMerLanguageGermanDE2006) {
        // The loop covers the whole list, the first file included. Files A and B without the fca
        // and tri pair give main A, supplementary A and supplementary B; with the pair they give
        // the pair, then supplementary A and B.
        for (const MeridianFile &file : mains)
            addMain(file, kMerDictionarySupplementary);
    }
}

// Takes the first pattern file in the order of the scan, not by name. Without one the set stays
// empty.
void MeridianProvider::FillHyphenationSet(MeridianDictionarySet *set, unsigned short language) {
    const std::vector<MeridianFile> patterns =
        contents.languageFiles.at(language)->GetFiles(kMerFileHyphenation);
    if (!patterns.empty()) {
        set->InsertOwned(set->Begin(),
                         std::make_unique<MeridianDictionary>(patterns.front().GetPath(), language,
                                                              kMerDictionaryMain, kMerSubtypeFull));
    }
}

// The dictionary needs both a phonetic and a thesaurus file, and the set stays empty when either
// is missing. It is given the two paths, so filling this set loads no phonetic data, unlike the
// spelling set.
void MeridianProvider::FillThesaurusSet(MeridianDictionarySet *set, unsigned short language) {
    const MeridianLanguageFiles &files = *contents.languageFiles.at(language);
    const std::vector<MeridianFile> env = files.GetFiles(kMerFilePhonetic);
    const std::vector<MeridianFile> ths = files.GetFiles(kMerFileThesaurus);
    if (!env.empty() && !ths.empty()) {
        set->InsertOwned(set->Begin(), std::make_unique<MeridianDictionary>(
                                           ths.front().GetPath(), env.front().GetPath(), language,
                                           kMerDictionaryMain, kMerSubtypeFull));
    }
}

} // namespace quorlex
