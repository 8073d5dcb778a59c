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
    // An engine word's text, a NUL and room for the engine's three-byte escapes.
    static constexpr std::size_t kNativeTextSize = 256;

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
    // GetHyphenationPoints of a word whose first lead units are punctuation (out not cleared).
    void Points(LM_UniString const &word, std::size_t lead, std::vector<HyphenPoint> &out);
    // True when a user dictionary decides the word (points appended, counted from start, or
    // none for a word stored with a leading mark).
    bool LookUpUserHyphenation(MerWord &word, std::uint16_t start, std::vector<HyphenPoint> &out);
    // The same for the units of a word up to the first zero unit or the limit.
    bool LookUpUserHyphenation(const unsigned short *units, std::size_t limit, std::uint16_t start,
                               std::vector<HyphenPoint> &out);
    // The user's form of a word without punctuation around it (its units up to the first zero
    // unit or the limit), else the patterns'; the points count from start.
    void HyphenateBareWord(const unsigned short *units, std::size_t limit, std::uint16_t start,
                           std::vector<HyphenPoint> &out);
    // The engine form of the units up to the first zero unit or the limit into nativeText and
    // nativeUnits, as MerNativeWord makes it (nativeUnits 0 when the code page lacks a
    // character). LM_exception(kErrorWordTooLong) for more than 63 units.
    void MakeNativeWord(const unsigned short *units, std::size_t limit);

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
    // The engine form of the last word the patterns were asked about (nativeMade); its text
    // is at most 63 bytes.
    bool nativeMade;
    char nativeText[kNativeTextSize];
    std::uint64_t nativeUnits;
    std::size_t nativeBytes;
    // The points of the word Hyphenate is working on, kept to reuse their room.
    std::vector<HyphenPoint> wordPoints;
};

class MeridianHyphenKKService : public MeridianHyphenService {
public:
    // Always with the user dictionaries and the patterns.
    MeridianHyphenKKService(const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
                            IDictionarySet *userDictionaries);
};

} // namespace quorlex
