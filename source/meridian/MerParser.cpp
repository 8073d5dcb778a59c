#include "meridian/MerParser.h"

namespace quorlex {

MerParser::MerParser(std::uint32_t engineLanguage) {
    mer_parser_init(engineLanguage, &state);
    // Tokens without a core are flagged too, so that punctuation never passes as a word.
    mer_parser_setoption(MER_CHECK_NOCORE, nullptr, &state);
}

MerParser::~MerParser() = default;

void MerParser::SetOption(std::uint64_t bits, const char *value) {
    mer_parser_setoption(bits, value, &state);
}

void MerParser::ClearOption(std::uint64_t bits) { mer_parser_clearoption(bits, &state); }

void MerParser::Parse(const char *text) { mer_parser_parse(text, &state); }

void MerParser::NewText() { mer_parser_newtext(&state); }

void MerParser::EndText() { mer_parser_endtext(&state); }

void MerParser::ClearSentenceStart() { mer_parser_clearsentence(&state); }

} // namespace quorlex
