// Word tables of the elision, enclitic and pronoun rules. Letters above ASCII are code page 1
// bytes: 0x82 e acute, 0x83 a circumflex, 0x8B i diaeresis.
#include "engine/rules/elision_tables.h"

namespace quorlex {

// Holds the data behind the elision, enclitic and pronoun rules, together with a Spanish clitic
// table and its masks. The two elided-word tables and the aspirated list are searched by halving,
// so their rows must stay in unsigned byte order; a misplaced row can hide itself and others. The
// Catalan enclitics are the one writable table, since they are rearranged before the first search.
// In the French rows the number is the code handed to the check, which uses it only to let a lone
// "y" follow the forms with code 1.
const mer_elided_word mer_fr_elided[14] = {
    {1, "d"},      {1, "j"},      {2, "jusqu"}, {1, "l"},      {2, "lorsqu"}, {1, "m"}, {1, "n"},
    {2, "presqu"}, {2, "puisqu"}, {1, "qu"},    {2, "quelqu"}, {2, "quoiqu"}, {1, "s"}, {1, "t"},
};

// Words that refuse elision, without their h. The lookup wants the whole word, so inflected forms
// need rows of their own, as "aineux", "aineuse" and "aineuses" have. Bytes above ASCII sort after
// the letters, which puts "a\x8Br" behind "avre". An escape must not be followed directly by a
// letter from a to f, which would be read as part of it.
const char *const mer_fr_aspirated_h[62] = {
    "ache",         "achisch",    "achure",     "aie",        "aine",       "aineuse",  "aineuses",
    "aineux",       "alage",      "alle",       "andicaper",  "anter",      "apper",    "aranguer",
    "arassant",     "arassante",  "arassantes", "arceler",    "arnacher",   "arponner", "asarder",
    "asardeuse",    "asardeuses", "asardeux",   "ausser",     "aut",        "aute",     "autes",
    "avre",         "a\x8Br",     "eurt",       "ibou",       "ideuse",     "ideuses",  "ideux",
    "i\x82rarchie", "ochet",      "ockeyeur",   "ollandais",  "ollandaise", "ollande",  "omard",
    "onte",         "onteuse",    "onteux",     "oquet",      "ors",        "ouille",   "oule",
    "oulette",      "ouleuse",    "ouleuses",   "ouleux",     "ouppe",      "ourra",    "ousse",
    "uis",          "uit",        "uitaine",    "uiti\x8Ame", "\x82risser", "\x83ter",
};

// The number is a sum of what may follow: 1 a, 2 e, 4 i, 8 o, 16 u, 32 an h with a vowel, 64 the
// forms "ha", "hai", "hanno" and "ho". So "un" with 63 takes every vowel and "hotel" but not "ha",
// and "terz" with 9 takes only a and o.
const mer_elided_word mer_it_elided[51] = {
    {4, "agl"},    {63, "all"},    {31, "altr"},   {6, "anch"},    {31, "bell"},    {31, "buon"},
    {6, "c"},      {31, "cent"},   {6, "ch"},      {31, "codest"}, {63, "coll"},    {31, "com"},
    {31, "cos"},   {31, "d"},      {4, "dagl"},    {63, "dall"},   {4, "degl"},     {63, "dell"},
    {3, "dev"},    {31, "dov"},    {1, "fors"},    {4, "gl"},      {65, "gliel"},   {31, "grand"},
    {127, "l"},    {95, "m"},      {31, "mezz"},   {31, "molt"},   {3, "n"},        {6, "neanch"},
    {4, "negl"},   {63, "nell"},   {31, "nessun"}, {31, "nient"},  {31, "qualcun"}, {31, "quand"},
    {31, "quant"}, {31, "quattr"}, {63, "quell"},  {63, "quest"},  {31, "s"},       {31, "sant"},
    {4, "sugl"},   {63, "sull"},   {95, "t"},      {31, "tant"},   {9, "terz"},     {31, "tutt"},
    {31, "ultim"}, {63, "un"},     {95, "v"},
};

// Each row must begin with an apostrophe or a hyphen, because the finder returns that character as
// the code and the check refuses any other. Rows overlap at the end: a word in "-se-la" also ends
// in "-la".
char mer_ca_enclitics[MER_CA_ENCLITIC_COUNT][MER_CA_ENCLITIC_WIDTH] = {
    "'l",        "'ls",     "'ls-el",   "'ls-els",   "'ls-en",  "'ls-hi",   "'ls-ho",  "'ls-la",
    "'ls-la-hi", "'ls-les", "'m",       "'n",        "'ns",     "'ns-el",   "'ns-els", "'ns-en",
    "'ns-hi",    "'ns-ho",  "'ns-la",   "'ns-les",   "'ns-li",  "'s",       "'t",      "-hi",
    "-ho",       "-l'en",   "-l'hi",    "-la",       "-la'hi",  "-la'n",    "-les",    "-les-en",
    "-les-hi",   "-li",     "-li'hi",   "-li'ho",    "-li'n",   "-lo",      "-los",    "-los-el",
    "-los-els",  "-los-en", "-los-hi",  "-los-ho",   "-los-la", "-los-les", "-m'hi",   "-m'ho",
    "-me",       "-me'l",   "-me'ls",   "-me'ls-en", "-me'n",   "-me-la",   "-me-les", "-me-li",
    "-me-n'hi",  "-n'hi",   "-ne",      "-nos",      "-nos-el", "-nos-els", "-nos-en", "-nos-hi",
    "-nos-ho",   "-nos-la", "-nos-les", "-nos-li",   "-s'hi",   "-s'ho",    "-se",     "-se'l",
    "-se'ls",    "-se'm",   "-se'n",    "-se'ns",    "-se't",   "-se-la",   "-se-les", "-se-li",
    "-se-us",    "-t'hi",   "-t'ho",    "-te",       "-te'l",   "-te'ls",   "-te'm",   "-te'n",
    "-te'ns",    "-te-la",  "-te-les",  "-te-li",    "-us-el",  "-us-els",  "-us-em",  "-us-en",
    "-us-ens",   "-us-hi",  "-us-ho",   "-us-la",    "-us-les", "-us-li",   "-vos",    "-vos-el",
    "-vos-els",  "-vos-em", "-vos-en",  "-vos-ens",  "-vos-hi", "-vos-ho",  "-vos-la", "-vos-les",
    "-vos-li",
};

// Scanned from first to last, so the order is free. A pronoun of more than five letters would also
// need the length limit in mer_fr_pronoun_find raised.
const char *const mer_fr_pronouns[5] = {"elle", "elles", "il", "ils", "on"};

// Flag byte, then the ending reversed: "la" is "al", "mela" is "alem".
const char mer_es_clitic_table[MER_ES_CLITIC_COUNT][MER_ES_CLITIC_WIDTH] = {
    {0, 'a', 'l'},                     //  0 la
    {1, 'a', 'l', 'e', 'm'},           //  1 mela
    {1, 'a', 'l', 'e', 's'},           //  2 sela
    {1, 'a', 'l', 'e', 't'},           //  3 tela
    {1, 'a', 'l', 's', 'o', 'n'},      //  4 nosla
    {0, 'e', 'l'},                     //  5 le
    {0, 'e', 'm'},                     //  6 me
    {0, 'e', 't'},                     //  7 te
    {0, 'o', 'l'},                     //  8 lo
    {1, 'o', 'l', 'e', 'm'},           //  9 melo
    {1, 'o', 'l', 'e', 's'},           // 10 selo
    {1, 'o', 'l', 'e', 't'},           // 11 telo
    {1, 'o', 'l', 's', 'o', 'n'},      // 12 noslo
    {0, 's', 'a', 'l'},                // 13 las
    {1, 's', 'a', 'l', 'e', 'm'},      // 14 melas
    {1, 's', 'a', 'l', 'e', 's'},      // 15 selas
    {1, 's', 'a', 'l', 'e', 't'},      // 16 telas
    {1, 's', 'a', 'l', 's', 'o', 'n'}, // 17 noslas
    {0, 's', 'e', 'l'},                // 18 les
    {0, 's', 'o', 'l'},                // 19 los
    {1, 's', 'o', 'l', 'e', 'm'},      // 20 melos
    {1, 's', 'o', 'l', 'e', 's'},      // 21 selos
    {1, 's', 'o', 'l', 'e', 't'},      // 22 telos
    {1, 's', 'o', 'l', 's', 'o', 'n'}, // 23 noslos
    {0, 's', 'o', 'n'},                // 24 nos
};

// Bit n of a mask stands for row n of mer_es_clitic_table. 0x1FFFFFF sets 25 bits and so admits
// all 25 rows; 0xC2121 sets bits 0, 5, 8, 13, 18 and 19, which are la, le, lo, las, les and los;
// 0x1BEF777 lacks 3, 7, 11, 16 and 22, the rows with "te". Inserting or moving a row there shifts
// the bits, so the masks must be worked out again.
const std::uint32_t mer_es_clitic_masks[MER_ES_CLASS_COUNT] = {
    0x1FFFFFF, 0x1BEF777, 0xC2121, 0x3CE767,  0x10C21E1, 0x10C2161,
    0xC2161,   0x10000C0, 0,       0x1040060, 0x10400E0,
};

} // namespace quorlex
