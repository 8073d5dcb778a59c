#pragma once
// HunspellDictionary: one Hunspell dictionary (an .aff and .dic pair) with the text conversion
// between UTF-16 and the dictionary's own encoding, and an ICU word breaker for its locale.
// Hunspell objects and break iterators are not thread-safe: every operation takes the
// dictionary's own lock, so any thread may call any of them.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/ucnv.h>

class Hunspell;

namespace orthovane {

// A range of UTF-16 units; length 0 when there is none.
struct UnitRange {
    long location;
    long length;
};

class HunspellDictionary {
public:
    // Words longer than this (in UTF-16 units) are never correct and get no guesses: no
    // dictionary holds one, and Hunspell's search for guesses grows with the length.
    static constexpr std::size_t kMaxWordUnits = 100;

    // Opens folder/<name>.aff and folder/<name>.dic; null when either is not a plain file or
    // the dictionary's encoding or locale cannot be used.
    static std::unique_ptr<HunspellDictionary> Open(const std::string &folder,
                                                    const std::string &name);
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary &) = delete;
    HunspellDictionary &operator=(const HunspellDictionary &) = delete;

    // The dictionary's name, which is also its locale ("en_US").
    const std::string &Name() const { return name; }

    // True when the dictionary accepts the word.
    bool IsCorrect(const std::u16string &word);
    // The dictionary's suggestions, in its order.
    std::vector<std::u16string> Suggest(const std::u16string &word);
    // The first word-like segment (letters, kana or ideographs: numbers and punctuation are
    // passed over) beginning at or after start that the dictionary refuses and that is not
    // among the ignored words (when given). {not found, 0} when there is none; wordCount
    // (when given) receives the number of segments looked at.
    UnitRange FindMisspelled(const std::u16string &text, long start,
                             const std::set<std::u16string> *ignored, int *wordCount);

private:
    // Destroys a Hunspell object while no other is made or destroyed.
    struct HunspellDelete {
        void operator()(Hunspell *checker) const;
    };
    struct ConverterClose {
        void operator()(UConverter *converter) const;
    };

    HunspellDictionary(std::string name, std::unique_ptr<Hunspell, HunspellDelete> checker,
                       std::unique_ptr<UConverter, ConverterClose> converter,
                       std::unique_ptr<icu::BreakIterator> breaker);
    // Under the lock.
    bool Encode(const std::u16string &word, std::string &out);
    bool Decode(const std::string &text, std::u16string &out);
    bool Check(const std::u16string &word);

    const std::string name;
    std::mutex dictionaryLock; // guards checker, converter and breaker
    std::unique_ptr<Hunspell, HunspellDelete> checker;
    std::unique_ptr<UConverter, ConverterClose> converter; // null: the dictionary is in UTF-8
    std::unique_ptr<icu::BreakIterator> breaker;
};

} // namespace orthovane
