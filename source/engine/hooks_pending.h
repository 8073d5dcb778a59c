// The verification, compound and language hooks that the main lexicon calls, gathered for it:
// the form check, the compound language test and the Spanish and Italian lookups and visitors.
// Each is declared by the header of its own part of the engine.
#pragma once

#include "engine/compound.h"
#include "engine/lang_funcs.h"
#include "engine/spanish_clitics.h"
#include "engine/verify.h"
