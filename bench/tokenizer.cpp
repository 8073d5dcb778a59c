// Speed of the word tokenizers: a forward walk over a long text, per locale, and the searches
// from an offset that text services use to find the word around a position.

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>

#include "ITokenizer.h"

namespace {

// About 100,000 units of English: words of the Debian word list (wamerican) joined by blanks,
// with commas, full stops and hyphenated pairs sprinkled in. A fixed seed keeps runs alike.
std::vector<UniChar> EnglishText() {
    std::vector<std::string> words;
    std::ifstream in("/usr/share/dict/american-english");
    for (std::string word; std::getline(in, word);)
        words.push_back(word);
    if (words.empty())
        words = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::string text;
    while (text.size() < 100000) {
        text += words[pick(random)];
        switch (random() % 10) {
        case 0:
            text += ", ";
            break;
        case 1:
            text += ". ";
            break;
        case 2:
            text += "-";
            break;
        default:
            text += " ";
            break;
        }
    }
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    return std::vector<UniChar>(units.getBuffer(), units.getBuffer() + units.length());
}

std::vector<UniChar> RepeatedText(const std::u16string &piece, std::size_t units) {
    std::vector<UniChar> text;
    while (text.size() < units)
        text.insert(text.end(), piece.begin(), piece.end());
    return text;
}

const std::vector<UniChar> &TextFor(const std::string &locale) {
    static const std::vector<UniChar> english = EnglishText();
    // Thai words without separators (dictionary breaking), and Khmer words with and without
    // ZERO WIDTH SPACE between them.
    static const std::vector<UniChar> thai = RepeatedText(
        u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22\u0E19\u0E34\u0E14 ",
        100000);
    static const std::vector<UniChar> khmer = RepeatedText(
        u"\u1781\u17D2\u1789\u17BB\u17C6\u200B\u179F\u17D2\u179A\u17A1\u17B6\u1789\u17CB"
        u"\u17A2\u17D2\u1793\u1780 ",
        100000);
    if (locale == "th_TH")
        return thai;
    if (locale == "km_KH")
        return khmer;
    return english;
}

void ForwardWalk(benchmark::State &state, const std::string &name) {
    // "km_KH@english": the Khmer tokenizer over the English text.
    const std::string locale = name.substr(0, name.find('@'));
    const std::vector<UniChar> &text = TextFor(name == locale ? locale : "en_US");
    quorlex::ITokenizer *tokenizer = quorlex::ITokenizer::createInstance(locale);
    tokenizer->SetText(text.data(), unsigned(text.size()));
    std::size_t tokens = 0;
    for (auto _ : state) {
        tokenizer->Reset();
        quorlex::TokenRange range;
        while (tokenizer->NextToken(range))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
    state.counters["tokens/walk"] = double(tokens) / double(state.iterations());
    tokenizer->Release();
}

void SearchesFromOffsets(benchmark::State &state) {
    const std::vector<UniChar> &text = TextFor("en_US");
    quorlex::ITokenizer *tokenizer = quorlex::ITokenizer::createInstance("en_US");
    tokenizer->SetText(text.data(), unsigned(text.size()));
    std::mt19937 random(11);
    std::uniform_int_distribution<unsigned> offset(0, unsigned(text.size()) - 1);
    for (auto _ : state) {
        quorlex::TokenRange range;
        const unsigned at = offset(random);
        benchmark::DoNotOptimize(tokenizer->NextTokenFrom(range, at));
        benchmark::DoNotOptimize(tokenizer->PreviousTokenFrom(range, at));
    }
    tokenizer->Release();
}

void CreateTokenizer(benchmark::State &state) {
    for (auto _ : state)
        quorlex::ITokenizer::createInstance("en_US")->Release();
}

BENCHMARK_CAPTURE(ForwardWalk, english, std::string("en_US"));
BENCHMARK_CAPTURE(ForwardWalk, thai, std::string("th_TH"));
BENCHMARK_CAPTURE(ForwardWalk, khmer, std::string("km_KH"));
// Text without ZERO WIDTH SPACE through the Khmer tokenizer: the walk must stay linear.
BENCHMARK_CAPTURE(ForwardWalk, english_as_khmer, std::string("km_KH@english"));
BENCHMARK(SearchesFromOffsets);
BENCHMARK(CreateTokenizer);

} // namespace

BENCHMARK_MAIN();
