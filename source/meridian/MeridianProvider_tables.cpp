// The display names of known dictionary files.
#include "meridian/MeridianProvider.h"

namespace quorlex {

namespace {

struct DisplayName {
    const char *file;
    const char *name;
};

// Only main lexicons are given their names when the sets are filled; the other rows are kept
// for completeness.
const DisplayName kDisplayNames[] = {
    {"brt04.lex", "UK"},
    {"brt0401.lex", "UK Legal"},
    {"brt0402.lex", "UK Medical"},
    {"can129.lex", "Canadian English"},
    {"can32.clx", "Canadian English"},
    {"usa03.hsp", "USA"},
    {"usa03.lex", "USA"},
    {"usa8601.lex", "USA Legal"},
    {"usa8602.hsp", "USA Medical"},
    {"usa8602.lex", "USA Medical"},
    {"usa8603.lex", "USA Sci/Tech"},
    {"usa8604.lex", "USA Geo/Bio"},
};

} // namespace

const char *MeridianProvider::GetDisplayName(const std::string &fileName) {
    for (const DisplayName &d : kDisplayNames) {
        if (fileName == d.file)
            return d.name;
    }
    return nullptr;
}

} // namespace quorlex
