#pragma once
// What the dictionary tools share: reading their UTF-8 line files with line numbers and clear
// errors for input that is no text, showing outside input readably in one line, and writing an
// output file whole or not at all. Nothing here keeps state between calls; every function may
// run concurrently with any other.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace quorlex::tools {

// The text shown in place of outside input in a message: printable UTF-8 as it stands, every
// other byte (control characters, bytes that are not UTF-8) as \xNN, cut after `max` bytes of
// input with "..." so that a message stays one readable line.
std::string Printable(const std::string &bytes, std::size_t max = 60);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsUtf8(const std::string &bytes);

// Longest line the line readers accept by default: far above any word, pattern or rule line,
// far below a file that is one long line of something else.
constexpr std::size_t kMaxLineBytes = 4096;

// Reads a text file line by line. Lines lose their line feed and a carriage return before it.
// A line that is not UTF-8 (when asked for), holds a NUL or another control byte than tab and
// form feed, or is longer than the limit stops the reading with an error naming the file and
// the line number; so does a failed read.
class LineReader {
public:
    struct Options {
        bool utf8 = true; // the lines must be UTF-8
        std::size_t max_bytes = kMaxLineBytes;
    };
    LineReader(const std::string &path, Options options);
    explicit LineReader(const std::string &path) : LineReader(path, Options()) {}

    // False when the file cannot be opened (error() says so).
    bool ok() const { return error_.empty(); }
    // The next line into `line`; false at the end of the file or on an error.
    bool next(std::string &line);
    // Number of the line last read (1 for the first).
    std::size_t line_number() const { return number_; }
    // "path:line: " for messages about the line last read.
    std::string where() const;
    // Empty while nothing went wrong.
    const std::string &error() const { return error_; }

private:
    std::string path_;
    Options options_;
    std::ifstream in_;
    std::size_t number_ = 0;
    std::string error_;
};

// Writes the bytes to `path` durably through a side file in the same folder that is flushed to
// disk and renamed at the end, the folder flushed after (platform/DurableFile.h), so that a
// failure or a crash leaves neither a half-written file nor the side file (a later write of the
// same file removes one that a killed tool left). A link to a regular file is written through;
// anything else at the path is refused. On failure returns false with a one-line reason in
// `error` ("cannot write PATH: No such file or directory").
bool WriteFileWhole(const std::string &path, const std::vector<std::uint8_t> &bytes,
                    std::string &error);
// The same for text.
bool WriteFileWhole(const std::string &path, const std::string &text, std::string &error);

} // namespace quorlex::tools
