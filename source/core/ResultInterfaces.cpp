// The out-of-line parts of the result interfaces handed to hosts and of the provider seams
// behind them.
#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "IThesaurusWord.h"
#include "core/NativeHyphenation.h"

namespace quorlex {

ISpellCheckedWord::~ISpellCheckedWord() = default;

IHyphenWord::~IHyphenWord() = default;

IThesaurusWord::~IThesaurusWord() = default;

ThesaurusMeaningIterator IThesaurusWord::begin() { return ThesaurusMeaningIterator{this, 0}; }

ThesaurusMeaningIterator IThesaurusWord::end() {
    return ThesaurusMeaningIterator{this, GetMeaningCount()};
}

NativeWord::~NativeWord() = default;

NativeHyphenator::~NativeHyphenator() = default;

} // namespace quorlex
