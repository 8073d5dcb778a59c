// The verification, compound and language hooks that the main lexicon calls, gathered for it:
// the form check, the compound language test and the Spanish and Italian lookups and visitors.
// Each is declared by the header of its own part of the engine.
#pragma once

#include "engine/rules/compound.h"
#include "engine/rules/spanish_clitics.h"
#include "engine/verify/lang_funcs.h"
#include "engine/verify/verify.h"
