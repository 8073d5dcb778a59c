#include "core/DisplayNameTable.h"

#include "engine/base/byte_reader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace quorlex {

namespace {

const char kLanguageKeyPrefix[] = "$$$/Vemo/DisplayLanguageName/";
const char kProviderKeyPrefix[] = "$$$/Vemo/DisplayProviderName/";

const unsigned short kQuote = 0x0022;
const unsigned short kEquals = 0x003D;
const unsigned short kCR = 0x000D;
const unsigned short kLF = 0x000A;

// Where the text of a display-name file starts and how its units are ordered.
struct Encoding {
    bool bigEndian;
    std::size_t start;
};

// Recognises the encoding from the first four bytes (missing bytes count as 0). Only UTF-16
// is supported: a byte-order mark is skipped; without one the position of the zero byte of
// the first (ASCII) unit tells the byte order.
Encoding DetectEncoding(const unsigned char *bytes, std::size_t size) {
    std::uint8_t b[4] = {0, 0, 0, 0};
    ByteReader head(bytes, size);
    for (std::uint8_t &byte : b) {
        if (!head.u8(byte))
            break;
    }
    const std::runtime_error unsupported("Unsupported encoding");
    if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
        throw unsupported; // UTF-32 big-endian
    if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
        throw unsupported; // UTF-32 little-endian
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        throw unsupported; // UTF-8
    if (b[0] == 0xFE && b[1] == 0xFF)
        return Encoding{true, 2};
    if (b[0] == 0xFF && b[1] == 0xFE)
        return Encoding{false, 2};
    if (b[0] == 0x00 && b[1] == 0x00 && (b[2] != 0x00 || b[3] != 0x00))
        throw unsupported; // UTF-32 big-endian without a mark
    if ((b[0] != 0x00 || b[1] != 0x00) && b[2] == 0x00 && b[3] == 0x00)
        throw unsupported; // UTF-32 little-endian without a mark
    if (b[0] == 0x00 && b[1] != 0x00)
        return Encoding{true, 0};
    if (b[0] != 0x00 && b[1] == 0x00)
        return Encoding{false, 0};
    throw unsupported;
}

// Checks one complete line and adds its entry.
void AddEntry(const std::vector<unsigned short> &line, DisplayNameTable::NameMap &names) {
    if (line.size() < 6)
        throw std::runtime_error("Syntax error");
    if (line.front() != kQuote || line.back() != kQuote)
        throw std::runtime_error("Double-quotation mark expected");
    const std::size_t last = line.size() - 1;
    std::size_t equals = 1;
    while (equals < last && line[equals] != kEquals)
        ++equals;
    if (equals == last)
        throw std::runtime_error("Missing equal sign");
    std::string key;
    key.reserve(equals - 1);
    for (std::size_t i = 1; i < equals; ++i)
        key.push_back(static_cast<char>(line[i] & 0xFF)); // keys are ASCII
    DisplayNameTable::Name value(line.begin() + equals + 1, line.begin() + last);
    names.emplace(std::move(key), std::move(value)); // the first value of a key stays
}

} // namespace

std::string DisplayNameTable::FileName(const std::string &locale) {
    return "DisplayLanguageNames." + locale + ".txt";
}

void DisplayNameTable::ParseNames(const unsigned char *bytes, std::size_t size, NameMap &names) {
    const Encoding encoding = DetectEncoding(bytes, size);
    ByteReader reader(bytes, size);
    reader.seek(encoding.start);
    // A unit needs two bytes: a single byte left at the end is never read.
    auto readUnit = [&](std::uint16_t &unit) {
        return encoding.bigEndian ? reader.u16be(unit) : reader.u16le(unit);
    };
    std::vector<unsigned short> line;
    std::uint16_t unit = 0;
    while (readUnit(unit)) {
        if (unit != kCR && unit != kLF) {
            line.push_back(unit);
            continue;
        }
        // CR LF and LF CR end one line; CR CR and LF LF end two.
        const std::size_t afterEnd = reader.position();
        std::uint16_t next = 0;
        if (!readUnit(next) || !((next == kCR || next == kLF) && next != unit))
            reader.seek(afterEnd);
        AddEntry(line, names);
        line.clear();
    }
    // A last line without a line end is not read.
}

std::unique_ptr<DisplayNameTable::NameMap> DisplayNameTable::LoadFile(const FileURL &folder,
                                                                      const std::string &locale) {
    // The locale becomes part of a file name: one holding '/' would reach outside the folder.
    if (locale.find('/') != std::string::npos)
        return nullptr;
    FileURL path(folder);
    path.AppendPathComponent(FileName(locale));
    std::ifstream in(path.GetPath(), std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad())
        return nullptr;
    std::unique_ptr<NameMap> names(new NameMap);
    ParseNames(bytes.data(), bytes.size(), *names);
    return names;
}

DisplayNameTable::DisplayNameTable(const FileURL &folder, const char *localeA, const char *localeB)
    : folder_(folder) {
    if (localeB) {
        fallbackB_ = LoadFile(folder_, localeB);
        if (fallbackB_)
            fallbackLocaleB_ = localeB;
    }
    if (localeA && !(localeB && std::string(localeA) == localeB)) {
        fallbackA_ = LoadFile(folder_, localeA);
        if (fallbackA_)
            fallbackLocaleA_ = localeA;
    }
}

DisplayNameTable::~DisplayNameTable() = default;

DisplayNameTable::Name DisplayNameTable::Lookup(const char *code, const char *uiLocale,
                                                unsigned kind) {
    const std::string codeText(code ? code : "");
    std::string key =
        (kind == kDisplayNameOfLanguage ? kLanguageKeyPrefix : kProviderKeyPrefix) + codeText;
    const std::size_t equals = key.find('=');
    if (equals != std::string::npos)
        key.erase(equals);

    std::lock_guard<std::mutex> guard(mapsLock_);
    if (uiLocale && uiLocale_ != uiLocale) {
        // The stored locale goes with its map, so a failed or missing file never leaves
        // another locale's names answering for this one; a broken file is dropped whole and
        // read again on the next lookup.
        uiMap_.reset();
        uiLocale_.clear();
        std::unique_ptr<NameMap> loaded = LoadFile(folder_, uiLocale);
        if (loaded) {
            uiMap_ = std::move(loaded);
            uiLocale_ = uiLocale;
        }
    }
    for (const NameMap *names : {uiMap_.get(), fallbackA_.get(), fallbackB_.get()}) {
        if (!names)
            continue;
        auto found = names->find(key);
        if (found != names->end() && !found->second.empty())
            return found->second;
    }
    Name fallback;
    for (unsigned char c : codeText)
        fallback.push_back(c);
    return fallback;
}

} // namespace quorlex
