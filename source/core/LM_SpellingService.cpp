#include "LM_SpellingService.h"

#include "ITokenizer.h"
#include "LM_exception.h"
#include "SpellingService.h"
#include "core/DictionaryServiceRelease.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/SpellingManager.h"

namespace quorlex {

ISpellingService::~ISpellingService() = default;

LM_SpellingService::LM_SpellingService(SpellingService *inner_)
    : inner(inner_), stopAtFirstError(false) {}

LM_SpellingService::~LM_SpellingService() {
    // Taken out of the registry that holds it, whichever thread this is.
    SpellingManager::DeleteService(inner);
    ReleaseUnusedDictionaryService();
}

// Every entry a host calls reaches the provider's service, which may be a plug-in's: only
// LM_exception leaves.

void LM_SpellingService::CheckText(ITokenizer *tokenizer, std::vector<TokenRange> &out) {
    LetOnlyLMExceptions([&] {
        if (!tokenizer)
            throw LM_exception(kErrorNotAvailable, "CheckText: no tokenizer given");
        tokenizer->Reset();
        TokenRange range;
        while (tokenizer->NextToken(range)) {
            if (!inner->IsWord(tokenizer->GetTokenText(range))) {
                out.push_back(range);
                if (stopAtFirstError)
                    return;
            }
        }
    });
}

ISpellCheckedWord *LM_SpellingService::GetTokenSuggestions(ITokenizer *tokenizer,
                                                           TokenRange const &range) {
    return LetOnlyLMExceptions([&] {
        if (!tokenizer)
            throw LM_exception(kErrorNotAvailable, "GetTokenSuggestions: no tokenizer given");
        return inner->GetSuggestions(tokenizer->GetTokenText(range));
    });
}

bool LM_SpellingService::IsWord(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] { return inner->IsWord(word); });
}

unsigned LM_SpellingService::GetStatus() {
    return LetOnlyLMExceptions([&] { return inner->GetStatus(); });
}

ISpellCheckedWord *LM_SpellingService::GetSuggestions(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] { return inner->GetSuggestions(word); });
}

void LM_SpellingService::SetContext(unsigned context) {
    LetOnlyLMExceptions([&] { inner->SetContext(context); });
}

void LM_SpellingService::Release() { delete this; }

bool LM_SpellingService::CheckWord(LM_UniString const &word, bool *contextReset) {
    return LetOnlyLMExceptions([&] { return inner->CheckWord(word, contextReset); });
}

void LM_SpellingService::SetDictionaryUsage(unsigned short usage) {
    LetOnlyLMExceptions([&] { inner->SetDictionaryUsage(usage); });
}

void LM_SpellingService::SetStopAtFirstError(bool stop) { stopAtFirstError = stop; }

} // namespace quorlex
