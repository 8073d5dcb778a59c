// Fixed tables of the Italian lexicon hooks: the enclitic pronoun endings and which word
// classes of an Italian lexicon take which of them.
#include "engine/rules/italian_tables.h"

namespace quorlex {

// Flag 1 marks a combined pair of pronouns. Written forwards; the hooks reverse and sort them.
const mer_it_ending_source mer_it_ending_sources[MER_IT_ENDING_SOURCES] = {
    {0, "la"},     {0, "lla"},   {0, "le"},    {0, "lle"},    {0, "ne"},    {0, "nne"},
    {0, "ci"},     {0, "cci"},   {0, "li"},    {0, "gli"},    {0, "lli"},   {0, "mi"},
    {0, "mmi"},    {0, "si"},    {0, "ti"},    {0, "tti"},    {0, "vi"},    {0, "lo"},
    {0, "llo"},    {1, "cela"},  {1, "ccela"}, {1, "gliela"}, {1, "mela"},  {1, "mmela"},
    {1, "sela"},   {1, "tela"},  {1, "ttela"}, {1, "vela"},   {1, "cele"},  {1, "ccele"},
    {1, "gliele"}, {1, "mele"},  {1, "mmele"}, {1, "sele"},   {1, "tele"},  {1, "ttele"},
    {1, "vele"},   {1, "cene"},  {1, "ccene"}, {1, "gliene"}, {1, "mene"},  {1, "mmene"},
    {1, "sene"},   {1, "tene"},  {1, "ttene"}, {1, "vene"},   {1, "mici"},  {1, "mmici"},
    {1, "tici"},   {1, "ttici"}, {1, "vici"},  {1, "celi"},   {1, "cceli"}, {1, "glieli"},
    {1, "meli"},   {1, "mmeli"}, {1, "seli"},  {1, "teli"},   {1, "tteli"}, {1, "veli"},
    {1, "lesi"},   {1, "cisi"},  {1, "glisi"}, {1, "civi"},   {1, "ccivi"}, {1, "mivi"},
    {1, "mmivi"},  {1, "tivi"},  {1, "ttivi"}, {1, "celo"},   {1, "ccelo"}, {1, "glielo"},
    {1, "melo"},   {1, "mmelo"}, {1, "selo"},  {1, "telo"},   {1, "ttelo"}, {1, "velo"},
};

// Word classes of an Italian lexicon (the class without its top bit) and the endings they take,
// by kind of ending: single pronouns, single pronouns with a doubled consonant (after da', fa',
// di', sta', va'), combined pairs, combined pairs with a doubled consonant, and the pronouns
// that begin with "gli" (which never double).
const mer_it_class_row mer_it_class_rows[MER_IT_CLASS_ROWS] = {
    {0, MER_IT_SINGLE | MER_IT_PAIR}, // verbs in -rre (porre: porlo)
    {1, MER_IT_SINGLE | MER_IT_PAIR}, // gerunds and imperatives (guardando: guardandolo)
    {10, MER_IT_SINGLE_DOUBLED | MER_IT_PAIR_DOUBLED | MER_IT_GLI}, // da': dammelo, dagli
    {11, MER_IT_SINGLE | MER_IT_PAIR}, // apostrophe forms that do not double
    {12, MER_IT_SINGLE | MER_IT_PAIR}, // infinitives in -are (fare: farlo)
    {14, MER_IT_SINGLE | MER_IT_PAIR}, // infinitives in -ere
    {16, MER_IT_SINGLE | MER_IT_PAIR}, // infinitives in -ire
    {21, MER_IT_SE_PAIR},              // reflexive forms in -si (lavarsi: lavarselo)
};

} // namespace quorlex
