#pragma once
// The meanings of a word and their related words, handed to the host. A result belongs to
// the caller of the lookup that made it and is used by one thread at a time.

#include "LM_Export.h"
#include "LM_UniString.h"

#include <vector>

namespace quorlex {

class IThesaurusWord;

// One meaning of a thesaurus word, by index.
struct ThesaurusMeaningIterator {
    IThesaurusWord *word;
    unsigned index;

    bool operator==(const ThesaurusMeaningIterator &o) const {
        return word == o.word && index == o.index;
    }
    bool operator!=(const ThesaurusMeaningIterator &o) const { return !(*this == o); }
    ThesaurusMeaningIterator &operator++() {
        ++index;
        return *this;
    }
};

// The three texts that describe one meaning; the provider fills them.
struct ThesaurusMeaningStrings {
    LM_UniString first;
    LM_UniString second;
    LM_UniString third;
};

class LM_EXPORT IThesaurusWord {
public:
    virtual ~IThesaurusWord();
    virtual unsigned short GetMeaningCount() = 0;
    // {this, 0}.
    virtual ThesaurusMeaningIterator begin();
    // {this, GetMeaningCount()}.
    virtual ThesaurusMeaningIterator end();
    // The words of one relation kind for one meaning.
    virtual void GetRelatedWords(ThesaurusMeaningIterator const &meaning, unsigned short relation,
                                 std::vector<LM_UniString> &out) = 0;
    // The record of one meaning, owned by the word; valid until the next GetMeaning call or
    // the word's destruction.
    virtual ThesaurusMeaningStrings *GetMeaning(unsigned short index) = 0;
};

} // namespace quorlex
