/*
 * Walks its own copy of a list of break points for the host. Cursor moves and end-of-list results
 * come from the shared EnumItems, so later changes to the source list do not show here.
 */
#include "VemoUDPlugin/EnumHyphenationPoint.h"

namespace QVUDPlugin {

EnumHyphenationPoint::EnumHyphenationPoint(std::vector<QVHyphenationPoint> const &points_)
    : points(points_) {}

HRESULT EnumHyphenationPoint::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IUnknown, out);
}

HRESULT EnumHyphenationPoint::Next(unsigned count, QVHyphenationPoint *out, unsigned *fetched) {
    return points.Next(count, out, fetched);
}

HRESULT EnumHyphenationPoint::Skip(unsigned count) { return points.Skip(count); }

HRESULT EnumHyphenationPoint::Reset() { return points.Reset(); }

HRESULT EnumHyphenationPoint::Clone(IEnumHyphenationPoint **) { return E_FAIL; }

} // namespace QVUDPlugin
