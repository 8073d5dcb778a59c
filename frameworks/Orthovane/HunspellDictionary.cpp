/*
 * Loads one Hunspell dictionary and answers spelling questions on UTF-16 text with it. Open
 * gathers the Hunspell object, a converter when the dictionary is not in UTF-8, and a word
 * breaker, and hands back an object only when all of them are usable. Words pass through Encode on
 * their way to Hunspell, and its suggestions return through Decode. The public operations take the
 * dictionary's lock and the private helpers rely on it, so a helper must not call a public
 * operation.
 */
#include "HunspellDictionary.h"

#include "Orthovane.h"

#include <hunspell.hxx>
#include <sys/stat.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace orthovane {

namespace {

// Hunspell sets up and tears down a table of its own, shared by all its objects, without a lock:
// Hunspell objects are made and destroyed one at a time. The lock guards nothing else, so
// dictionaries that are open are used while another one opens.
std::mutex g_hunspellLifetimeLock;

// Follows symbolic links, so a link to a regular file passes; a missing path or a folder does not.
bool IsPlainFile(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An encoding that is not named counts as UTF-8. Any other spelling of the name goes through an
// ICU converter.
bool IsUtf8(const std::string &encoding) {
    return encoding.empty() || encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8";
}

} // namespace

std::unique_ptr<HunspellDictionary> HunspellDictionary::Open(const std::string &folder,
                                                             const std::string &name) {
    const std::string base = folder + "/" + name;
    const std::string aff = base + ".aff";
    const std::string dic = base + ".dic";
    // Tested first because the Hunspell constructor has no result that would report a missing
    // file.
    if (!IsPlainFile(aff) || !IsPlainFile(dic))
        return nullptr;
    std::unique_ptr<Hunspell, HunspellDelete> checker;
    {
        // Must be released before the early returns below: they destroy checker, whose deleter
        // takes this same non-recursive mutex.
        std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
        checker.reset(new Hunspell(aff.c_str(), dic.c_str()));
    }
    std::unique_ptr<UConverter, ConverterClose> converter;
    const std::string encoding = checker->get_dict_encoding();
    if (!IsUtf8(encoding)) {
        UErrorCode status = U_ZERO_ERROR;
        converter.reset(ucnv_open(encoding.c_str(), &status));
        if (U_FAILURE(status) || !converter)
            return nullptr;
        // A unit the encoding lacks makes the word fail to convert, never a substitute.
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaker(
        icu::BreakIterator::createWordInstance(icu::Locale(name.c_str()), status));
    if (U_FAILURE(status) || !breaker)
        return nullptr;
    return std::unique_ptr<HunspellDictionary>(
        new HunspellDictionary(name, std::move(checker), std::move(converter), std::move(breaker)));
}

void HunspellDictionary::ConverterClose::operator()(UConverter *converter) const {
    ucnv_close(converter);
}

void HunspellDictionary::HunspellDelete::operator()(Hunspell *checker) const {
    std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
    delete checker;
}

HunspellDictionary::HunspellDictionary(std::string name_,
                                       std::unique_ptr<Hunspell, HunspellDelete> checker_,
                                       std::unique_ptr<UConverter, ConverterClose> converter_,
                                       std::unique_ptr<icu::BreakIterator> breaker_)
    : name(std::move(name_)), checker(std::move(checker_)), converter(std::move(converter_)),
      breaker(std::move(breaker_)) {}

HunspellDictionary::~HunspellDictionary() = default;

// False means the word cannot be written in the dictionary's encoding; callers then treat it as
// misspelled or without guesses.
bool HunspellDictionary::Encode(const std::u16string &word, std::string &out) {
    out.clear();
    UErrorCode status = U_ZERO_ERROR;
    if (!converter) {
        // An alias of the word's units, not a copy, so it must not outlive word.
        const icu::UnicodeString text(false, word.data(), int32_t(word.size()));
        // Lone surrogates would become U+FFFD: such a word is no word of any dictionary.
        for (std::size_t i = 0; i < word.size(); ++i) {
            // D83D followed by DE00 is a pair and is stepped over whole; D83D alone, or DE00
            // first, refuses the word.
            const char16_t unit = word[i];
            if (U16_IS_LEAD(unit) && i + 1 < word.size() && U16_IS_TRAIL(word[i + 1]))
                ++i;
            else if (U16_IS_SURROGATE(unit))
                return false;
        }
        text.toUTF8String(out);
        return true;
    }
    ucnv_resetFromUnicode(converter.get());
    // The first pass only measures: with no room for output ICU returns the length needed and sets
    // the overflow status. "naïve" in ISO-8859-1 needs 5 bytes.
    const int32_t needed =
        ucnv_fromUChars(converter.get(), nullptr, 0, word.data(), int32_t(word.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    out.resize(std::size_t(needed));
    // ICU functions do nothing when handed a failed status, so the expected overflow has to be
    // cleared before the second pass.
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    // The buffer holds exactly the needed bytes, with no room for a terminator; ICU reports that
    // as a warning, not a failure.
    ucnv_fromUChars(converter.get(), &out[0], needed, word.data(), int32_t(word.size()), &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

// Unlike Encode, malformed input does not fail here: ICU puts U+FFFD in its place.
bool HunspellDictionary::Decode(const std::string &text, std::u16string &out) {
    out.clear();
    if (!converter) {
        const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(text);
        out.assign(decoded.getBuffer(), std::size_t(decoded.length()));
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    const int32_t needed =
        ucnv_toUChars(converter.get(), nullptr, 0, text.data(), int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    out.resize(std::size_t(needed));
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    ucnv_toUChars(converter.get(), &out[0], needed, text.data(), int32_t(text.size()), &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

// The length limit comes before any conversion, so a segment of 101 units is refused without
// reaching Hunspell.
bool HunspellDictionary::Check(const std::u16string &word) {
    if (word.empty() || word.size() > kMaxWordUnits)
        return false;
    std::string encoded;
    return Encode(word, encoded) && checker->spell(encoded);
}

bool HunspellDictionary::IsCorrect(const std::u16string &word) {
    std::lock_guard<std::mutex> dictionaryLocker(dictionaryLock);
    return Check(word);
}

std::vector<std::u16string> HunspellDictionary::Suggest(const std::u16string &word) {
    std::vector<std::u16string> guesses;
    if (word.empty() || word.size() > kMaxWordUnits)
        return guesses;
    std::lock_guard<std::mutex> dictionaryLocker(dictionaryLock);
    std::string encoded;
    if (!Encode(word, encoded))
        return guesses;
    for (const std::string &suggestion : checker->suggest(encoded)) {
        std::u16string decoded;
        // A suggestion that cannot be decoded is dropped; the others keep their order.
        if (Decode(suggestion, decoded) && !decoded.empty())
            guesses.push_back(std::move(decoded));
    }
    return guesses;
}

// With "the cta sat", start 0 and a dictionary that refuses only "cta", the segments are "the" (0
// to 3), a space, and "cta" (4 to 7): the result is {4, 3} with 2 words counted.
UnitRange HunspellDictionary::FindMisspelled(const std::u16string &text, long start,
                                             const std::set<std::u16string> *ignored,
                                             int *wordCount) {
    int words = 0;
    UnitRange found = {ORTHOVANE_NOT_FOUND, 0};
    const long size = long(text.size());
    if (start < 0)
        start = 0;
    // The breaker's offsets are 32-bit. A longer text, or a start at or past the end, gives not
    // found and 0 words.
    if (start < size && size <= INT32_MAX) {
        std::lock_guard<std::mutex> dictionaryLocker(dictionaryLock);
        // The breaker reads the caller's text in place, and is pointed at an empty text again
        // before the text can go.
        UErrorCode status = U_ZERO_ERROR;
        UText *shallow = utext_openUChars(nullptr, text.data(), size, &status);
        breaker->setText(shallow, status);
        // The breaker keeps a shallow clone of its own, so this handle can go at once, while the
        // units still belong to the caller.
        utext_close(shallow);
        if (U_SUCCESS(status)) {
            // Leaves the breaker at the first boundary at or after start.
            breaker->isBoundary(int32_t(start));
            // A start inside a word skips the rest of that word: in "the cta sat", start 5 begins
            // at 7.
            int32_t begin = breaker->current();
            for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE;
                 begin = end, end = breaker->next()) {
                // The status describes the segment that ends at the current boundary: 0 for spaces
                // and punctuation, 100 for numbers, 200 and up for letters, kana and ideographs.
                if (breaker->getRuleStatus() < UBRK_WORD_LETTER)
                    continue;
                // Counted before the tests below, so ignored words and the misspelled one are
                // included.
                ++words;
                const std::u16string word =
                    text.substr(std::size_t(begin), std::size_t(end - begin));
                // An exact match of units: ignoring "Foo" does not cover "foo".
                if (ignored && ignored->count(word))
                    continue;
                if (!Check(word)) {
                    found = {begin, end - begin};
                    break;
                }
            }
        }
        // Static because the breaker goes on referring to this string after the call returns.
        static const icu::UnicodeString kNoText;
        breaker->setText(kNoText);
    }
    if (wordCount)
        *wordCount = words;
    return found;
}

} // namespace orthovane
