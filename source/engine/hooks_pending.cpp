// Every language hook that the lexicon calls now has its own home; this file keeps the
// pending-hook header's translation unit.
#include "engine/hooks_pending.h"
