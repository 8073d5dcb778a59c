/*
 * Accepts each boundary it is asked about, reading neither argument.
 */
#include "core/ThaiBoundaryAnalyzer.h"

namespace quorlex {

bool ThaiBoundaryAnalyzer::AcceptBoundary(icu::BreakIterator *, UText *) { return true; }

} // namespace quorlex
