#pragma once
// The 16 bytes of a class or interface identifier, in storage order. Providers report their
// identifier in this form and the plug-in interfaces pass identifiers by value in it.

#include <cstdint>
#include <cstring>

struct CFUUIDBytes {
    std::uint8_t byte0;
    std::uint8_t byte1;
    std::uint8_t byte2;
    std::uint8_t byte3;
    std::uint8_t byte4;
    std::uint8_t byte5;
    std::uint8_t byte6;
    std::uint8_t byte7;
    std::uint8_t byte8;
    std::uint8_t byte9;
    std::uint8_t byte10;
    std::uint8_t byte11;
    std::uint8_t byte12;
    std::uint8_t byte13;
    std::uint8_t byte14;
    std::uint8_t byte15;
};

static_assert(sizeof(CFUUIDBytes) == 16, "an identifier is exactly 16 bytes");

// Two identifiers are equal when all 16 bytes are.
inline bool operator==(const CFUUIDBytes &a, const CFUUIDBytes &b) {
    return std::memcmp(&a, &b, sizeof(CFUUIDBytes)) == 0;
}
inline bool operator!=(const CFUUIDBytes &a, const CFUUIDBytes &b) { return !(a == b); }
