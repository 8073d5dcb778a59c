/*
 * Builds a change notification, turns it into the bytes sent to other processes, and checks such
 * bytes when they come in. Encoding writes the magic, the version and then one field after another
 * through PutField; decoding walks the same layout with a ByteReader and picks each field by its
 * key, so the order of the fields does not matter to it. Both directions use the same key
 * constants, so changing one changes the wire format. Decoding fills a local value and hands it
 * over after the last check, so a failure leaves the caller's notification as it was.
 */
#include "userdict/SharedDictionaryNotification.h"

#include "engine/base/byte_reader.h"

#include <unistd.h>

#include <cstring>
#include <vector>

namespace quorlex {

const char *const kSharedDictionaryNotificationName =
    "Tavro Application Shared User Dictionary File Changed Notification";
const char *const kSharedDictionaryNotificationObject = "Vemo";

namespace {

const char kMagic[] = "QXSD";
constexpr uint8_t kWireVersion = 1;
// The array also holds a closing NUL, which does not go on the wire: 5 - 1 gives 4 bytes.
constexpr size_t kMagicSize = sizeof kMagic - 1;

// The keys, in the order in which they are written.
const char kKeyName[] = "Name";
const char kKeyObject[] = "Object";
const char kKeyPid[] = "PID";
const char kKeyAction[] = "Action";
const char kKeyWord[] = "Word";
const char kKeyDict[] = "Dict";
const char kKeyPeer[] = "Peer";
const char kKeyChange[] = "Change";

// The fields that a reader knows, one bit each for the repeat and presence checks.
enum FieldBit : unsigned {
    kFieldName = 1u << 0,
    kFieldObject = 1u << 1,
    kFieldPid = 1u << 2,
    kFieldAction = 1u << 3,
    kFieldWord = 1u << 4,
    kFieldDict = 1u << 5,
    kFieldPeer = 1u << 6,
    kFieldChange = 1u << 7,
};
// Object, Peer and Change are not in the mask, so a notification without them still decodes; Name
// is required along with the four keys.
constexpr unsigned kRequiredFields =
    kFieldName | kFieldPid | kFieldAction | kFieldWord | kFieldDict;

// The value length travels in two bytes, so 65535 is the largest it can state.
constexpr size_t kMaxFieldValue = 0xFFFF;
// A change number in decimal has at most 20 digits, a process number at most 10.
constexpr size_t kMaxChangeDigits = 20;
constexpr size_t kMaxPidDigits = 10;

// Cuts a value beyond kMaxFieldValue so that the stated length and the bytes after it agree;
// otherwise a reader would take the surplus for the next field. The key length has a single byte,
// so a key must stay below 256 bytes.
void PutField(std::string &out, const char *key, const std::string &value) {
    const size_t keyLength = std::strlen(key);
    const size_t valueLength = value.size() > kMaxFieldValue ? kMaxFieldValue : value.size();
    out += static_cast<char>(keyLength);
    out.append(key, keyLength);
    // Low byte first: a length of 300 (0x012C) goes out as 2C 01, which u16le reads back.
    out += static_cast<char>(valueLength & 0xFF);
    out += static_cast<char>(valueLength >> 8);
    out.append(value, 0, valueLength);
}

// Splits each unit by mask and shift, so the bytes do not depend on the byte order of the machine:
// 0x0041 becomes 41 00.
std::string WordBytes(const LM_UniString &word) {
    std::string bytes;
    bytes.reserve(word.length() * 2);
    for (unsigned long i = 0; i < word.length(); ++i) {
        const unsigned short unit = word.c_str()[i];
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// An empty value passes; with a limit of 1024, the longest accepted value has 1023 bytes.
bool IsText(const uint8_t *value, size_t length, size_t limit) {
    return length < limit && !std::memchr(value, 0, length);
}

// Takes digits alone, without sign or space, and sets number only on success.
bool ParseDecimal(const uint8_t *value, size_t length, size_t maxDigits, uint64_t &number) {
    if (length == 0 || length > maxDigits)
        return false;
    uint64_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] < '0' || value[i] > '9')
            return false;
        const uint64_t digit = value[i] - '0';
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With n at
        // 1844674407370955161, a digit 5 still fits and gives UINT64_MAX, while a digit 6 is
        // refused.
        if (n > (UINT64_MAX - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    number = n;
    return true;
}

// Keys on the wire have no closing NUL, so the lengths are compared first; that also keeps memcmp
// within both strings.
bool KeyIs(const uint8_t *key, size_t length, const char *name) {
    return length == std::strlen(name) && std::memcmp(key, name, length) == 0;
}

} // namespace

SharedDictionaryNotification MakeSharedDictionaryNotification(const std::string &action,
                                                              const LM_UniString &word,
                                                              const std::string &path,
                                                              const std::string &peer,
                                                              uint64_t change) {
    SharedDictionaryNotification n;
    n.name = kSharedDictionaryNotificationName;
    n.object = kSharedDictionaryNotificationObject;
    n.pid = std::to_string(::getpid());
    n.action = action;
    n.word = LM_UniString(word.c_str(), word.length());
    n.dict = path;
    n.peer = peer;
    n.change = change;
    return n;
}

std::string EncodeSharedDictionaryNotification(const SharedDictionaryNotification &n) {
    std::string out(kMagic, kMagicSize);
    out += static_cast<char>(kWireVersion);
    PutField(out, kKeyName, n.name);
    PutField(out, kKeyObject, n.object);
    PutField(out, kKeyPid, n.pid);
    PutField(out, kKeyAction, n.action);
    PutField(out, kKeyWord, WordBytes(n.word));
    PutField(out, kKeyDict, n.dict);
    PutField(out, kKeyPeer, n.peer);
    // 0 means that the number is not known and is left out; the decoder then keeps the field's
    // default of 0.
    if (n.change)
        PutField(out, kKeyChange, std::to_string(n.change));
    return out;
}

bool DecodeSharedDictionaryNotification(const std::string &bytes,
                                        SharedDictionaryNotification &out) {
    ByteReader reader(bytes.data(), bytes.size());
    const uint8_t *magic;
    uint8_t version;
    if (!reader.view(magic, kMagicSize) || std::memcmp(magic, kMagic, kMagicSize) != 0 ||
        !reader.u8(version) || version != kWireVersion)
        return false;
    SharedDictionaryNotification n;
    unsigned seen = 0;
    // Bytes that end right after the version skip this loop and fail the check for required fields
    // below.
    while (!reader.at_end()) {
        uint8_t keyLength;
        const uint8_t *key;
        uint16_t valueLength;
        const uint8_t *value;
        // Each length must be read before the view that it sizes; the chain stops at the first
        // read that fails, so no later one uses an unset length.
        if (!reader.u8(keyLength) || !reader.view(key, keyLength) || !reader.u16le(valueLength) ||
            !reader.view(value, valueLength))
            return false;
        // Stays 0 for an unknown key, so such a field may occur more than once.
        unsigned bit = 0;
        const char *text = reinterpret_cast<const char *>(value);
        // A text field below the limit and without NUL.
        auto takeText = [&](std::string &field) {
            if (!IsText(value, valueLength, kNotificationTextLimit))
                return false;
            field.assign(text, valueLength);
            return true;
        };
        if (KeyIs(key, keyLength, kKeyName)) {
            bit = kFieldName;
            n.name.assign(text, valueLength);
        } else if (KeyIs(key, keyLength, kKeyObject)) {
            bit = kFieldObject;
            n.object.assign(text, valueLength);
        } else if (KeyIs(key, keyLength, kKeyPid)) {
            bit = kFieldPid;
            uint64_t pid;
            // Ten digits can reach 9999999999, so the range is checked too; 2147483647 is the
            // largest number taken.
            if (!ParseDecimal(value, valueLength, kMaxPidDigits, pid) || pid > INT32_MAX)
                return false;
            n.pid.assign(text, valueLength);
        } else if (KeyIs(key, keyLength, kKeyAction)) {
            bit = kFieldAction;
            if (!takeText(n.action))
                return false;
        } else if (KeyIs(key, keyLength, kKeyWord)) {
            bit = kFieldWord;
            // Two bytes make a unit, so 2046 bytes, or 1023 units, is the longest word accepted.
            if (valueLength % 2 != 0 || valueLength / 2 >= kNotificationTextLimit)
                return false;
            // The extra element keeps a zero after the last unit and gives data() an element to
            // point to when the word is empty.
            std::vector<unsigned short> units(valueLength / 2 + 1, 0);
            ByteReader word(value, valueLength);
            for (size_t i = 0; i < valueLength / 2; ++i) {
                uint16_t unit;
                if (!word.u16le(unit) || unit == 0)
                    return false;
                units[i] = unit;
            }
            n.word = LM_UniString(units.data(), valueLength / 2);
        } else if (KeyIs(key, keyLength, kKeyDict)) {
            bit = kFieldDict;
            if (!takeText(n.dict))
                return false;
        } else if (KeyIs(key, keyLength, kKeyPeer)) {
            bit = kFieldPeer;
            if (!takeText(n.peer))
                return false;
        } else if (KeyIs(key, keyLength, kKeyChange)) {
            bit = kFieldChange;
            if (!ParseDecimal(value, valueLength, kMaxChangeDigits, n.change))
                return false;
        }
        // A second "PID" finds its bit (4) already set in seen and ends the decoding; the value it
        // wrote to n is dropped with n.
        if (bit & seen)
            return false;
        seen |= bit;
    }
    if ((seen & kRequiredFields) != kRequiredFields)
        return false;
    out = n;
    return true;
}

} // namespace quorlex
