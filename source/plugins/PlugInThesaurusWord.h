#pragma once
// PlugInThesaurusWord: the meanings of a word looked up in a plug-in's thesaurus, each with its
// three describing texts and its groups of related words. It holds copies only, no link to the
// service or the plug-in. Used by one thread at a time.

#include "IThesaurusWord.h"
#include "LM_UniString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorlex {

// One group of related words of a meaning.
struct PlugInWordGroup {
    std::uint16_t kind; // the relation kind as the plug-in gave it
    std::vector<LM_UniString> words;
};

// One meaning of a word.
struct PlugInThesaurusMeaning {
    LM_UniString first;
    LM_UniString second;
    LM_UniString third;
    std::vector<PlugInWordGroup> groups;
};

class PlugInThesaurusWord : public IThesaurusWord {
public:
    // At most 65535 meanings are kept (the count is 16 bits).
    PlugInThesaurusWord(LM_UniString const &word, std::vector<PlugInThesaurusMeaning> meanings);
    ~PlugInThesaurusWord() override;

    unsigned short GetMeaningCount() override;
    // The words of the last group of the meaning whose kind is relation; empty when none
    // matches or the meaning is out of range.
    void GetRelatedWords(ThesaurusMeaningIterator const &meaning, unsigned short relation,
                         std::vector<LM_UniString> &out) override;
    // The meaning's three texts; three empty texts for an index out of range. The record is
    // the word's and is overwritten by the next call.
    ThesaurusMeaningStrings *GetMeaning(unsigned short index) override;

    LM_UniString const &GetWord() const { return word; }

private:
    LM_UniString word;
    std::vector<PlugInThesaurusMeaning> meanings;
    std::unique_ptr<ThesaurusMeaningStrings> meaningStrings;
};

} // namespace quorlex
