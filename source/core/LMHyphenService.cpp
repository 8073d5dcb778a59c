#include "LMHyphenService.h"

#include "HyphenService.h"
#include "ITokenizer.h"
#include "LM_exception.h"
#include "core/DictionaryServiceRelease.h"
#include "core/ErrorCodes.h"

namespace quorlex {

IHyphenService::~IHyphenService() = default;

LMHyphenService::LMHyphenService(HyphenService *inner_) : inner(inner_) {}

LMHyphenService::~LMHyphenService() {
    delete inner;
    ReleaseUnusedDictionaryService();
}

void LMHyphenService::HyphenateText(ITokenizer *tokenizer, std::vector<TokenHyphenation> &out) {
    if (!tokenizer)
        throw LM_exception(kErrorNotAvailable, "HyphenateText: no tokenizer given");
    tokenizer->Reset();
    TokenHyphenation element;
    while (tokenizer->NextToken(element.range)) {
        inner->GetHyphenationPoints(tokenizer->GetTokenText(element.range), element.points);
        out.push_back(element);
    }
}

IHyphenWord *LMHyphenService::Hyphenate(LM_UniString const &word) { return inner->Hyphenate(word); }

void LMHyphenService::Release() { delete this; }

std::vector<TokenHyphenation> LMHyphenService::HyphenateTextCopy(ITokenizer *tokenizer) {
    std::vector<TokenHyphenation> out;
    HyphenateText(tokenizer, out);
    return out;
}

void LMHyphenService::SetHyphenFlag(bool flag) { inner->SetHyphenFlag(flag ? 1 : 0); }

void LMHyphenService::SetDictionaryUsage(unsigned short usage) { inner->SetDictionaryUsage(usage); }

} // namespace quorlex
