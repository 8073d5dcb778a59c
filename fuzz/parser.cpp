// Fuzzes the engine's text layer with arbitrary 8-bit text: the parser with every option on,
// the word-form normalisation and the written-form restoration of its result, the number
// and Roman numeral tests and the mnemonic composition. The first byte picks the language.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/text/chartables.h"
#include "engine/text/numbers.h"
#include "engine/text/parser.h"
#include "engine/text/word_tests.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint32_t language = data[0] % 41; // 0 and 40 are invalid on purpose
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));

    static mer_parser parser;
    mer_parser_init(language, &parser);
    mer_parser_setoption(4, "@#", &parser);
    mer_parser_setoption(16, "~", &parser);
    mer_parser_setoption(0x1FFC0 | 1 | 2, nullptr, &parser);
    // Parse the text word by word, then whole.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        mer_parser_parse(text.substr(start, end - start).c_str(), &parser);
        start = end + 1;
    }
    mer_parser_endtext(&parser);
    mer_parser_parse(text.c_str(), &parser);

    char normal[128], written[128];
    uint32_t flags = mer_form_normalize(text.c_str(), normal, sizeof normal, language);
    if (flags)
        mer_written_form(normal, flags, written, sizeof written, language | 0x300);
    mer_word_normalize(text.c_str(), normal, sizeof normal, language);
    mer_written_form(text.c_str(), size > 1 ? data[1] : 0, written, 8, language);

    mer_number_check(language, text.c_str());
    mer_number_suffix_ok(text.c_str(), language);
    mer_is_roman(text.c_str(), language);
    if (mer_letter_checker check = mer_lang_letter_check(language))
        check(text.c_str(), size > 1 ? data[1] : 0);

    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits > 0) {
        char out[4 * MER_NUMBER_SLOT];
        uint32_t penalties[4];
        mer_number_suggest(language, nullptr, text.substr(0, digits).c_str(), text.c_str() + digits,
                           out, 4, penalties);
    }

    std::string composed(text.size() + 1, '\0');
    mer_mnemonic_compose(&composed[0], text.c_str(), language, nullptr);
    return 0;
}
