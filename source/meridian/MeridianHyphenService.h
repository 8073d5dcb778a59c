#pragma once
// MeridianHyphenService: the built-in provider's hyphenation service for one language. A word
// is first looked up in the user dictionaries' unidicts, where a user may have stored its
// hyphenated form (or forbidden its hyphenation); otherwise the engine's patterns and the
// language's rules hyphenate it. MeridianHyphenKKService is the same with the old-orthography
// hyphenator, for "de", "de_DE@1901" and "de_CH@1901".
//
// Concurrency: a service belongs to the thread that made it, like the dictionary service and
// the unidicts it looks into; nothing locks.

#include "HyphenService.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace quorlex {

class MerWord;
class MeridianDictionaryService;
class MeridianHyphen;

class MeridianHyphenService : public HyphenService {
public:
    // Opens the language's first hyphenation dictionary. LM_exception(kErrorServiceNotOffered,
    // "Unable to load hyphenation dictionary: No hyphenation patterns for <locale> in the
    // Meridian dictionary folder <folder>") when there is none; the pattern file's errors pass
    // on.
    MeridianHyphenService(const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
                          IDictionarySet *userDictionaries, unsigned short usage);
    ~MeridianHyphenService() override;

    IHyphenWord *Hyphenate(LM_UniString const &word) override;
    // The user's stored form first (its points flagged), else the patterns'.
    // LM_exception(kErrorWordTooLong) for a word of more than 63 units that no user form decides.
    void GetHyphenationPoints(LM_UniString const &word, std::vector<HyphenPoint> &out) override;
    void SetDictionaryUsage(unsigned short usage) override;

    const boost::shared_ptr<MeridianDictionaryService> &GetDictionaryService() const {
        return dictionaries;
    }
    MeridianHyphen *GetHyphenator() const { return hyphenator.get(); }

protected:
    enum class Orthography { Current, Old };
    MeridianHyphenService(const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
                          IDictionarySet *userDictionaries, unsigned short usage,
                          Orthography orthography);

private:
    // True when a user dictionary decides the word (points appended, counted from start, or
    // none for a word stored with a leading mark).
    bool LookUpUserHyphenation(MerWord &word, std::uint16_t start, std::vector<HyphenPoint> &out);
    bool LookUpUserHyphenation(LM_UniString const &word, std::uint16_t start,
                               std::vector<HyphenPoint> &out);
    // The user's form of a word without punctuation around it, else the patterns'; the points
    // count from start.
    void HyphenateBareWord(LM_UniString const &word, std::uint16_t start,
                           std::vector<HyphenPoint> &out);

    boost::shared_ptr<MeridianDictionaryService> dictionaries;
    std::unique_ptr<MeridianHyphen> hyphenator;
    std::uint32_t engineLanguage;
    unsigned short usage;
    bool utf8Entry;
    std::uint8_t marks[257];
    std::uint32_t codeOffset;
    // Where the last word stands between its punctuation (the whole word when it has none).
    std::uint16_t wordStart;
    unsigned long wordLength;
};

class MeridianHyphenKKService : public MeridianHyphenService {
public:
    // Always with the user dictionaries and the patterns.
    MeridianHyphenKKService(const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
                            IDictionarySet *userDictionaries);
};

} // namespace quorlex
