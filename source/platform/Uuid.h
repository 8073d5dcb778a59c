#pragma once
// Uuid: a class, interface, type or factory identifier as a value, over the 16-byte record
// that the provider and plug-in interfaces pass. Parses and formats the text form
// "28E5E67A-53BD-4DAA-A58F-5B309E681827" (bytes in storage order, two hex digits each).
// Values are immutable and may be shared between threads; Constant may be called from any
// thread.

#include "platform/CFUUIDBytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorlex::platform {

class Uuid {
public:
    // Characters of the text form: 8-4-4-4-12 hex digits joined by hyphens.
    static constexpr std::size_t kTextLength = 36;

    // The null identifier, all 16 bytes zero.
    constexpr Uuid() : bytes{} {}
    constexpr explicit Uuid(const CFUUIDBytes &value) : bytes(value) {}
    constexpr Uuid(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                   std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7,
                   std::uint8_t b8, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11,
                   std::uint8_t b12, std::uint8_t b13, std::uint8_t b14, std::uint8_t b15)
        : bytes{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15} {}

    // The identifier written as exactly 36 characters, hex digits in either letter case and
    // hyphens after the 8th, 12th, 16th and 20th digit; nothing else (no braces, no spaces).
    static std::optional<Uuid> Parse(std::string_view text);

    // The one process-wide object of an identifier: equal identifiers give the same object,
    // which lives until the process ends, so plug-in code may keep its address.
    static const Uuid &Constant(const CFUUIDBytes &value);

    // The text form in upper-case hex digits.
    std::string ToString() const;
    const CFUUIDBytes &Bytes() const { return bytes; }
    // The 16 bytes in storage order.
    const std::uint8_t *Data() const { return reinterpret_cast<const std::uint8_t *>(&bytes); }
    bool IsNull() const;

    friend bool operator==(const Uuid &a, const Uuid &b);
    friend bool operator!=(const Uuid &a, const Uuid &b) { return !(a == b); }
    // Byte order, for sorted containers.
    friend bool operator<(const Uuid &a, const Uuid &b);

private:
    CFUUIDBytes bytes;
};

static_assert(sizeof(Uuid) == sizeof(CFUUIDBytes), "a Uuid is its 16 bytes and nothing else");

} // namespace quorlex::platform
