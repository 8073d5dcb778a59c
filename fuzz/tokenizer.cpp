// Fuzzes the word tokenizers: the first byte picks the locale, the rest is UTF-16 text
// (little-endian unit pairs). Every walk and search runs over it and each reported range must
// lie inside the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ITokenizer.h"
#include "LM_exception.h"

namespace {

const char *const kLocales[] = {"en_US", "th_TH", "km_KH", "de_DE", "ja_JP"};

// Searches from every offset are quadratic; longer texts add nothing but time.
constexpr std::size_t kMaxUnits = 1024;

void CheckInside(const quorlex::TokenRange &range, std::size_t length) {
    if (range.start < 0 || range.length < 0 || range.start + range.length > int64_t(length))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const char *locale = kLocales[data[0] % (sizeof(kLocales) / sizeof(kLocales[0]))];
    std::vector<UniChar> text;
    for (std::size_t i = 1; i + 1 < size && text.size() < kMaxUnits; i += 2)
        text.push_back(UniChar(data[i] | (data[i + 1] << 8)));

    quorlex::ITokenizer *tokenizer = nullptr;
    try {
        tokenizer = quorlex::ITokenizer::createInstance(locale);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        quorlex::TokenRange range;
        while (tokenizer->NextToken(range)) {
            CheckInside(range, text.size());
            if (tokenizer->GetTokenText(range).length() != uint64_t(range.length))
                std::abort();
            tokenizer->IsNonWordToken(range);
        }
        while (tokenizer->PreviousToken(range))
            CheckInside(range, text.size());
        for (unsigned offset = 0; offset <= text.size() + 1; ++offset) {
            if (tokenizer->NextTokenFrom(range, offset))
                CheckInside(range, text.size());
            if (tokenizer->PreviousTokenFrom(range, offset))
                CheckInside(range, text.size());
        }
        tokenizer->Reset();
        while (tokenizer->NextToken(range))
            CheckInside(range, text.size());
    } catch (const quorlex::LM_exception &) {
    }
    if (tokenizer)
        tokenizer->Release();
    return 0;
}
