/*
 * Tests bytes as UTF-8 one sequence at a time; the check of input lines and the readable form used
 * in messages both rest on that test. The line reader keeps its first error and gives no line
 * after it, so a caller loops until next() is false and then looks at error() to tell a failure
 * from the end of the file. Writing takes text and bytes through one routine, which turns a
 * failure code into a message.
 */
#include "tool_support.h"

#include "platform/DurableFile.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlex::tools {

namespace {

// Length of the UTF-8 sequence at s[i] (1 to 4), or 0 when no well-formed one starts there.
std::size_t Utf8Sequence(const std::string &s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    // C0 and C1 could only begin overlong forms, so lead bytes start at C2: C3 A9 gives 2, C0 80
    // gives 0.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first, so the following bytes are read only when the whole sequence lies
    // inside the string.
    if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

bool AllowedControl(unsigned char c) { return c == '\t' || c == '\f' || c == '\v'; }

} // namespace

bool IsUtf8(const std::string &bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Sequence(bytes, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string Printable(const std::string &bytes, std::size_t max) {
    std::string out;
    std::size_t i = 0;
    for (; i < bytes.size() && i < max;) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = Utf8Sequence(bytes, i);
        if (n > 1) {
            // With a max of 60, a two-byte character at index 59 would end at 61, so it is left
            // out and "..." follows.
            if (i + n > max)
                break; // a character is never cut
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        if (n == 1 && c >= 0x20 && c != 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for a backslash, "x", two digits and the closing NUL. Only this one byte is
            // consumed, so the next gets a fresh try as a sequence start.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        ++i;
    }
    if (i < bytes.size())
        out += "...";
    return out;
}

LineReader::LineReader(const std::string &path, Options options)
    : path_(path), options_(options), in_(path, std::ios::binary) {
    if (!in_)
        error_ = "cannot read " + Printable(path, 200) + ": " + std::strerror(errno);
}

std::string LineReader::where() const {
    return Printable(path_, 200) + ":" + std::to_string(number_) + ": ";
}

bool LineReader::next(std::string &line) {
    if (!error_.empty())
        return false;
    if (!std::getline(in_, line)) {
        if (in_.bad())
            error_ = "cannot read " + Printable(path_, 200) + ": a read failed";
        return false;
    }
    // Counted before the checks below, so that where() names the line that fails them.
    ++number_;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // A limit of 0 turns this test off; a carriage return dropped above does not count towards the
    // length.
    if (options_.max_bytes && line.size() > options_.max_bytes) {
        error_ = where() + "a line of " + std::to_string(line.size()) + " bytes (at most " +
                 std::to_string(options_.max_bytes) + "): this is no line of this file's kind";
        return false;
    }
    // Read as unsigned, the bytes of UTF-8 sequences are 0x80 or more and pass; a carriage return
    // still left in the line is refused.
    for (unsigned char c : line)
        if (c < 0x20 && !AllowedControl(c)) {
            error_ = where() + (c == 0 ? std::string("a NUL byte: the file is binary, not text")
                                       : "control byte " + Printable(std::string(1, char(c))) +
                                             ": the file is not text");
            return false;
        }
    if (options_.utf8 && !IsUtf8(line)) {
        error_ = where() + "not UTF-8: \"" + Printable(line) + "\"";
        return false;
    }
    return true;
}

namespace {

bool WriteWhole(const std::string &path, const void *bytes, std::size_t size, std::string &error) {
    // Zero means success. The code for a path that is no regular file gets its own text; the
    // others go to strerror.
    if (const int failure = platform::ReplaceFile(path, bytes, size)) {
        error = "cannot write " + Printable(path, 200) + ": " +
                (failure == platform::kErrorNotRegularFile ? std::string("not a regular file")
                                                           : std::string(std::strerror(failure)));
        return false;
    }
    return true;
}

} // namespace

bool WriteFileWhole(const std::string &path, const std::vector<std::uint8_t> &bytes,
                    std::string &error) {
    return WriteWhole(path, bytes.data(), bytes.size(), error);
}

bool WriteFileWhole(const std::string &path, const std::string &text, std::string &error) {
    return WriteWhole(path, text.data(), text.size(), error);
}

} // namespace quorlex::tools
