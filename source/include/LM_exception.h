#pragma once
// LM_exception: the one error type that the library's classes throw and that reaches the host.

#include "LM_Export.h"

#include <exception>
#include <string>

namespace quorlex {

class LM_EXPORT LM_exception : public std::exception {
public:
    explicit LM_exception(short code);
    LM_exception(short code, const char *message);
    LM_exception(short code, const std::string &message);
    LM_exception(const LM_exception &other);
    LM_exception &operator=(const LM_exception &other);
    ~LM_exception() override;

    // The name or description of the failing step; empty when none was given.
    const char *what() const noexcept override;
    short ErrorCode() const { return code; }
    short Result() const { return code; }

private:
    short code;
    std::string message;
};

} // namespace quorlex
