/*
 * Counts units up to the terminator, then copies that many; null and zero length give an empty
 * string.
 */
#include "plugins/PlugInText.h"

namespace quorlex {

LM_UniString TextOfPlugInString(const UniChar *text) {
    if (!text)
        return LM_UniString();
    unsigned long length = 0;
    while (text[length] != 0)
        ++length;
    return length == 0 ? LM_UniString() : LM_UniString(text, length);
}

} // namespace quorlex
