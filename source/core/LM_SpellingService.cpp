#include "LM_SpellingService.h"

#include "ITokenizer.h"
#include "LM_exception.h"
#include "SpellingService.h"
#include "core/DictionaryServiceRelease.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/SpellingManager.h"
#include "core/WGXTokenizer.h"

#include <cstdint>
#include <cstring>

namespace quorlex {

ISpellingService::~ISpellingService() = default;

namespace {

// Tokens shorter than this are checked through the thread's reused strings; longer ones get a
// string of their own (the services refuse them unlooked anyway).
constexpr unsigned long kReusedTokenUnits = 64;

// One string of each token length below kReusedTokenUnits, made on first use and written over
// for every later token of that length: checking running prose allocates nothing per token.
// Each string is unshareable, so a service that keeps a copy of a word gets its own value.
class TokenStrings {
public:
    // A string holding the units; valid until the next call on this thread.
    const LM_UniString &Hold(const UniChar *units, unsigned long length) {
        if (length == 0 || length >= kReusedTokenUnits) {
            spare_ = LM_UniString(units, length);
            return spare_;
        }
        LM_UniString &s = strings_[length];
        if (s.length() != length) {
            s = LM_UniString(units, length);
            s[0] = units[0]; // marks the value unshareable
            return s;
        }
        std::memcpy(&s[0], units, length * sizeof(UniChar));
        return s;
    }

private:
    LM_UniString strings_[kReusedTokenUnits];
    LM_UniString spare_;
};

thread_local TokenStrings t_tokenStrings;

// Checks a token of the library's tokenizer, its units taken in place.
bool IsOwnToken(SpellingService &service, const WGXTokenizer &tokenizer, const TokenRange &range) {
    const UniChar *units = nullptr;
    std::uint32_t length = 0;
    if (!tokenizer.TokenUnits(range, units, length))
        return service.IsWord(LM_UniString());
    return service.IsWord(t_tokenStrings.Hold(units, length));
}

} // namespace

// The inner pointer is stored without a check and used by later calls, so it must not be null.
// With the flag false, CheckText collects each failing word until SetStopAtFirstError(true) is
// called.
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
        // The library's own tokenizer hands out its units in place; another one copies them.
        const WGXTokenizer *own = dynamic_cast<const WGXTokenizer *>(tokenizer);
        TokenRange range;
        while (tokenizer->NextToken(range)) {
            if (!(own ? IsOwnToken(*inner, *own, range)
                      : inner->IsWord(tokenizer->GetTokenText(range)))) {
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

// The object deletes itself, so it must have been made with new, and its pointer is dead after
// this call.
void LM_SpellingService::Release() { delete this; }

bool LM_SpellingService::CheckWord(LM_UniString const &word, bool *contextReset) {
    return LetOnlyLMExceptions([&] { return inner->CheckWord(word, contextReset); });
}

void LM_SpellingService::SetDictionaryUsage(unsigned short usage) {
    LetOnlyLMExceptions([&] { inner->SetDictionaryUsage(usage); });
}

void LM_SpellingService::SetStopAtFirstError(bool stop) { stopAtFirstError = stop; }

} // namespace quorlex
