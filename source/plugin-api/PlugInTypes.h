#pragma once
// The value types of the provider plug-in contract: result codes, the dictionary usage, and the
// records that a plug-in fills for the library. Plain data: nothing here is shared state.
//
// The records and the interfaces of PlugInInterfaces.h are laid out by the Itanium C++ ABI on a
// 64-bit target (GCC and Clang on Linux); a plug-in built otherwise does not fit the library.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if !defined(__GXX_ABI_VERSION)
#error "The plug-in contract is laid out by the Itanium C++ ABI (GCC or Clang)."
#endif
static_assert(sizeof(void *) == 8, "the plug-in records hold 64-bit pointers");

// One UTF-16 code unit.
typedef unsigned short UniChar;
static_assert(sizeof(UniChar) == 2, "a UTF-16 unit is two bytes");

// The signed 32-bit result of a plug-in operation: negative on failure.
typedef std::int32_t HRESULT;

constexpr HRESULT S_OK = 0;
// Success, but an enumerator delivered fewer items than asked (it reached its end).
constexpr HRESULT S_FALSE = 1;
// Out of memory, or the plug-in could not be created.
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002u);
// No such interface: an unknown identifier, or an index out of range.
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008u);

// Which dictionaries a spell checker or hyphenator consults: a 32-bit value.
typedef std::uint32_t LM_DictUseType;
enum : LM_DictUseType {
    kDictUseMainOnly = 0,
    kDictUseUserOnly = 1,
    kDictUseMainAndUser = 2,
};

// One break point of a word. Plug-ins fill it; the library keeps the low 8 bits of kind and
// value.
struct QVHyphenationPoint {
    // Index of the last UTF-16 unit before the break, or kQVPPositionBeforeFirstUnit.
    std::uint32_t position;
    std::uint16_t kind;
    std::uint16_t value;
};

// The position of a break mark standing before the first unit of a word.
constexpr std::uint32_t kQVPPositionBeforeFirstUnit = 1024;

// One group of related words of a meaning. strings is an array made with
// new UniChar *[stringCount] of plug-in strings (PlugInString.h); the receiver frees both.
struct QVPThesaurusMeaning {
    std::uint16_t kind;
    std::uint32_t stringCount;
    UniChar **strings;
};

// One meaning of a looked-up word: three describing plug-in strings and an array made with
// new QVPThesaurusMeaning[groupCount]. Everything it points to passes to the receiver.
struct QVPThesaurusEntry {
    UniChar *first;
    UniChar *second;
    UniChar *third;
    std::uint32_t groupCount;
    QVPThesaurusMeaning *groups;
};

static_assert(std::is_standard_layout<QVHyphenationPoint>::value &&
                  sizeof(QVHyphenationPoint) == 8 && offsetof(QVHyphenationPoint, position) == 0 &&
                  offsetof(QVHyphenationPoint, kind) == 4 &&
                  offsetof(QVHyphenationPoint, value) == 6,
              "QVHyphenationPoint is {u32 position, u16 kind, u16 value} in 8 bytes");
static_assert(std::is_standard_layout<QVPThesaurusMeaning>::value &&
                  sizeof(QVPThesaurusMeaning) == 16 && offsetof(QVPThesaurusMeaning, kind) == 0 &&
                  offsetof(QVPThesaurusMeaning, stringCount) == 4 &&
                  offsetof(QVPThesaurusMeaning, strings) == 8,
              "QVPThesaurusMeaning is {u16 kind, pad, u32 count, pointer} in 16 bytes");
static_assert(std::is_standard_layout<QVPThesaurusEntry>::value &&
                  sizeof(QVPThesaurusEntry) == 40 && offsetof(QVPThesaurusEntry, first) == 0 &&
                  offsetof(QVPThesaurusEntry, second) == 8 &&
                  offsetof(QVPThesaurusEntry, third) == 16 &&
                  offsetof(QVPThesaurusEntry, groupCount) == 24 &&
                  offsetof(QVPThesaurusEntry, groups) == 32,
              "QVPThesaurusEntry is {3 strings, u32 count, pad, pointer} in 40 bytes");
