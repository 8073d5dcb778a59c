#pragma once
// UUID objects as the plug-in factory functions receive and keep them. Every distinct
// identifier has exactly one object, made on first request and kept for the life of the
// process, so a reference never dangles, two references to one identifier are the same pointer,
// and retaining or releasing one is not needed. Safe to call from any thread.

#include "platform/CFUUIDBytes.h"

#include <cstdint>

// The allocator argument that the factory calls take; the objects here ignore it.
typedef const struct CFAllocatorObject *CFAllocatorRef;
typedef const struct CFUUIDObject *CFUUIDRef;

struct CFUUIDObject {
    CFUUIDBytes bytes;
};

// The one object for the identifier made of the 16 bytes, in storage order. Never null.
CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef allocator, std::uint8_t byte0,
                                         std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3,
                                         std::uint8_t byte4, std::uint8_t byte5, std::uint8_t byte6,
                                         std::uint8_t byte7, std::uint8_t byte8, std::uint8_t byte9,
                                         std::uint8_t byte10, std::uint8_t byte11,
                                         std::uint8_t byte12, std::uint8_t byte13,
                                         std::uint8_t byte14, std::uint8_t byte15);
// The same for an identifier given as its bytes.
CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef allocator, CFUUIDBytes bytes);
// The 16 bytes of an identifier object; all zero for null.
CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid);
