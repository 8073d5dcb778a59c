/*
 * Carries a short error code together with a message text; the code-only form leaves the message
 * empty, and what() gives the message without the code.
 */
#include "LM_exception.h"

namespace quorlex {

LM_exception::LM_exception(short code) : code(code) {}

// A null message becomes empty text, because std::string cannot be built from a null pointer.
LM_exception::LM_exception(short code, const char *message)
    : code(code), message(message ? message : "") {}

LM_exception::LM_exception(short code, const std::string &message) : code(code), message(message) {}

LM_exception::LM_exception(const LM_exception &other)
    : std::exception(other), code(other.code), message(other.message) {}

LM_exception &LM_exception::operator=(const LM_exception &other) {
    code = other.code;
    message = other.message;
    return *this;
}

LM_exception::~LM_exception() {}

// The pointer refers to this object's own string and lasts no longer than the exception.
const char *LM_exception::what() const noexcept { return message.c_str(); }

} // namespace quorlex
