#pragma once
// The enumerator of break points that the plug-in's hyphenator hands out; the host destroys
// it through its virtual destructor. Used by one thread at a time.

#include "VemoUDPlugin/EnumItems.h"
#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "plugin-api/PlugInObject.h"

#include <vector>

namespace QVUDPlugin {

class EnumHyphenationPoint : public PlugInObject<IEnumHyphenationPoint> {
public:
    explicit EnumHyphenationPoint(std::vector<QVHyphenationPoint> const &points);

    // Serves IID_IUnknown only.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Copies the records into out.
    HRESULT Next(unsigned count, QVHyphenationPoint *out, unsigned *fetched) override;
    HRESULT Skip(unsigned count) override;
    HRESULT Reset() override;
    // Not supported: E_FAIL.
    HRESULT Clone(IEnumHyphenationPoint **out) override;

private:
    EnumItems<QVHyphenationPoint> points;
};

} // namespace QVUDPlugin
