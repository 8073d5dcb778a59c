#include "platform/Uuid.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace quorlex::platform {

namespace {

// Where the hyphens of the text form stand.
bool IsHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The objects Constant hands out. Never destroyed: plug-in code may still hold one while
// static objects are torn down at exit.
struct ConstantTable {
    std::mutex tableLock;
    std::set<Uuid> constants;
};

ConstantTable &Constants() {
    static ConstantTable *table = new ConstantTable;
    return *table;
}

} // namespace

std::optional<Uuid> Uuid::Parse(std::string_view text) {
    if (text.size() != kTextLength)
        return std::nullopt;
    std::uint8_t value[sizeof(CFUUIDBytes)];
    std::size_t filled = 0;
    for (std::size_t i = 0; i < kTextLength;) {
        if (IsHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        // A byte's two digits never straddle a hyphen: the groups have even lengths.
        if (high < 0 || low < 0)
            return std::nullopt;
        value[filled++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    CFUUIDBytes bytes;
    std::memcpy(&bytes, value, sizeof bytes);
    return Uuid(bytes);
}

const Uuid &Uuid::Constant(const CFUUIDBytes &value) {
    ConstantTable &table = Constants();
    std::lock_guard<std::mutex> tableLocker(table.tableLock);
    // Set elements keep their address for as long as they stay in the set.
    return *table.constants.insert(Uuid(value)).first;
}

std::string Uuid::ToString() const {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kTextLength);
    const std::uint8_t *data = Data();
    for (std::size_t i = 0; i < sizeof(CFUUIDBytes); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kDigits[data[i] >> 4]);
        text.push_back(kDigits[data[i] & 0x0F]);
    }
    return text;
}

bool Uuid::IsNull() const { return *this == Uuid(); }

bool operator==(const Uuid &a, const Uuid &b) {
    return std::memcmp(a.Data(), b.Data(), sizeof(CFUUIDBytes)) == 0;
}

bool operator<(const Uuid &a, const Uuid &b) {
    return std::memcmp(a.Data(), b.Data(), sizeof(CFUUIDBytes)) < 0;
}

} // namespace quorlex::platform
