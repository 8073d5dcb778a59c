/*
 * Wraps a provider's hyphenation service for hosts: calls are forwarded to inner within
 * LetOnlyLMExceptions, and whole texts are walked token by token through the caller's tokenizer.
 * The wrapper owns inner, which is deleted when Release destroys the wrapper.
 */
#include "LMHyphenService.h"

#include "HyphenService.h"
#include "ITokenizer.h"
#include "LM_exception.h"
#include "core/DictionaryServiceRelease.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"

namespace quorlex {

IHyphenService::~IHyphenService() = default;

LMHyphenService::LMHyphenService(HyphenService *inner_) : inner(inner_) {}

LMHyphenService::~LMHyphenService() {
    // Deleted first, so that the dictionary release runs once this service is gone.
    delete inner;
    ReleaseUnusedDictionaryService();
}

// Every entry a host calls reaches the provider's service, which may be a plug-in's: only
// LM_exception leaves.

void LMHyphenService::HyphenateText(ITokenizer *tokenizer, std::vector<TokenHyphenation> &out) {
    LetOnlyLMExceptions([&] {
        if (!tokenizer)
            throw LM_exception(kErrorNotAvailable, "HyphenateText: no tokenizer given");
        // The walk covers the whole text wherever the tokenizer stood. Results are appended to
        // out, and those already added stay there if a later token throws.
        tokenizer->Reset();
        TokenHyphenation element;
        while (tokenizer->NextToken(element.range)) {
            inner->GetHyphenationPoints(tokenizer->GetTokenText(element.range), element.points);
            out.push_back(element);
        }
    });
}

IHyphenWord *LMHyphenService::Hyphenate(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] { return inner->Hyphenate(word); });
}

void LMHyphenService::Release() { delete this; }

// Here a failure loses the partial list, as out is local.
std::vector<TokenHyphenation> LMHyphenService::HyphenateTextCopy(ITokenizer *tokenizer) {
    std::vector<TokenHyphenation> out;
    HyphenateText(tokenizer, out);
    return out;
}

void LMHyphenService::SetHyphenFlag(bool flag) {
    LetOnlyLMExceptions([&] { inner->SetHyphenFlag(flag ? 1 : 0); });
}

void LMHyphenService::SetDictionaryUsage(unsigned short usage) {
    LetOnlyLMExceptions([&] { inner->SetDictionaryUsage(usage); });
}

} // namespace quorlex
