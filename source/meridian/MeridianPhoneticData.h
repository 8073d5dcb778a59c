#pragma once
// MeridianPhoneticData: the phonetic data of one engine language (its letter codes, sound
// rules and groups), loaded from a phonetic-data file, with the file it came from.
//
// Concurrency: read-only once loaded; any number of threads may read it at once.

#include "FileURL.h"

#include <cstdint>

namespace quorlex {

struct mer_phon;

class MeridianPhoneticData {
public:
    // LM_exception(MerStatusToErrorCode(status), "phon: path: the engine's text") when the
    // file cannot be loaded.
    explicit MeridianPhoneticData(const FileURL &path);
    ~MeridianPhoneticData();

    MeridianPhoneticData(const MeridianPhoneticData &) = delete;
    MeridianPhoneticData &operator=(const MeridianPhoneticData &) = delete;

    // The engine language recorded in the data; MER_ENGLISH when the object holds none.
    std::uint32_t GetLanguage() const;
    mer_phon *GetData() const { return data; }
    const FileURL &GetPath() const { return path; }

private:
    mer_phon *data;
    FileURL path;
};

} // namespace quorlex
