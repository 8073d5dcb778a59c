#pragma once
// The enumerator of break points that the plug-in's hyphenator hands out; the host destroys
// it through its virtual destructor. Used by one thread at a time.

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "plugin-api/PlugInEnumerator.h"

#include <utility>
#include <vector>

namespace QVUDPlugin {

class EnumHyphenationPoint : public PlugInEnumerator<IEnumHyphenationPoint, QVHyphenationPoint> {
public:
    // Next copies the records into out.
    explicit EnumHyphenationPoint(std::vector<QVHyphenationPoint> points)
        : PlugInEnumerator(std::move(points)) {}
};

} // namespace QVUDPlugin
