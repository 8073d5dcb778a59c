// Word tables of the compound rules. Prepared tables are in ASCII mnemonics; the part-start
// rows and the function words are code page 1 bytes: 0x81 u diaeresis, 0x82 e acute, 0x83 a
// circumflex, 0x84 a diaeresis, 0x89 e diaeresis, 0x8A e grave, 0x94 o diaeresis, 0xE1 sharp s.
#include "engine/rules/compound_tables.h"

namespace quorlex {

// Supplies the word lists and letter-pair rows by which German, Dutch and Hungarian compounds are
// judged. The German and Hungarian char arrays are writable because preparing rewrites them in
// place, so they must not be searched before that step, and a row's index here need not be its
// index afterwards. The function words and part-start rows are const and are read exactly as
// written. Counts and widths come from the header: a surplus row fails to compile, while a missing
// one silently leaves an empty row or a null pointer.
char mer_de_prefixes[MER_DE_PREFIX_COUNT][MER_DE_PREFIX_WIDTH] = {
    "ab",         "an",       "anti",
    "auf",        "aus",      "be",
    "bei",        "bereit",   "bevor",
    "da",         "dabei",    "dafu:r",
    "dagegen",    "daher",    "dahinter",
    "daneben",    "dar",      "daran",
    "darauf",     "darein",   "davon",
    "davor",      "dazu",     "dazwischen",
    "de",         "des",      "dis",
    "dran",       "drauf",    "drein",
    "drin",       "durch",    "durcheinander",
    "ein",        "empor",    "ent",
    "entgegen",   "entlang",  "epi",
    "er",         "fallen",   "fehl",
    "fest",       "flu:ssig", "fort",
    "fu:rlieb",   "ge",       "gegen",
    "gegenu:ber", "gleich",   "her",
    "herab",      "heran",    "herauf",
    "heraus",     "herbei",   "herein",
    "herum",      "herunter", "hervor",
    "hierher",    "hin",      "hinab",
    "hinauf",     "hinaus",   "hinein",
    "hintan",     "hinter",   "hinunter",
    "hinweg",     "hinzu",    "hinu:ber",
    "hyper",      "ho:her",   "in",
    "infra",      "inne",     "inter",
    "iso",        "kehrt",    "klein",
    "kurz",       "los",      "miss",
    "mist",       "mit",      "mis@",
    "nach",       "nahe",     "nebeneinander",
    "nebenher",   "nicht",    "nieder",
    "na:her",     "rad",      "ran",
    "raus",       "re",       "rein",
    "ruhig",      "statt",    "um",
    "umher",      "un",       "unter",
    "ur",         "ver",      "vor",
    "voran",      "voraus",   "vorbei",
    "vorher",     "vorlieb",  "vorwa:rts",
    "voru:ber",   "wahr",     "weg",
    "weiter",     "wett",     "wider",
    "wieder",     "zer",      "zu",
    "zurecht",    "zuru:ck",  "zusammen",
    "zuvor",      "zuwider",  "u:ber",
    "u:berein",   "u:brig",
};

// Once prepared, "ung" reads "gnu" and the sort goes by that reversed text: "gnu" then stands
// first, and "armut", as "tumra", falls behind "keit", as "tiek". The order written here is
// therefore free. The width of 7 is "schaft" plus its terminator.
char mer_de_link_endings[MER_DE_LINK_ENDING_COUNT][MER_DE_LINK_ENDING_WIDTH] = {
    "armut", "heit", "ion", "keit", "schaft", "ta:t", "tum", "ung",
};

// The bare "nd" cannot stand in for the inflected forms: reversed, "dn" is not the beginning of
// "edn" or "nedn". That is why each form has its own row.
char mer_de_participles[MER_DE_PARTICIPLE_COUNT][MER_DE_PARTICIPLE_WIDTH] = {
    "nd", "nde", "ndem", "nden", "nder", "ndes",
};

// Nothing reorders these words, so a new one must go in at its place in unsigned byte order. That
// is why "da\xE1" follows "dass": 0xE1 is greater than 's'.
const char *const mer_de_function_words[MER_DE_FUNCTION_WORD_COUNT] = {
    "aber",    "als",   "auch",    "beide",  "dann",   "das",   "dass",   "da\xE1",  "dein",
    "dem",     "den",   "denn",    "der",    "deren",  "des",   "dessen", "dich",    "die",
    "dieser",  "dir",   "dort",    "du",     "er",     "es",    "euch",   "euer",    "ich",
    "ihm",     "ihnen", "ihr",     "irgend", "jeder",  "jener", "jetzt",  "kein",    "man",
    "mancher", "mehr",  "mehrere", "mein",   "meiste", "mich",  "mir",    "nachdem", "nichts",
    "niemand", "noch",  "nur",     "ob",     "oder",   "sein",  "sich",   "sie",     "sobald",
    "solcher", "sonst", "sowie",   "und",    "uns",    "unser", "wann",   "warum",   "was",
    "weil",    "wenn",  "wer",     "wie",    "worum",  "zwar",
};

// The hyphen belongs to the entry, so "ex-" stands for the hyphenated prefix only and not for any
// word in "ex". The rows must stay in byte order, and the width of 12 is "substituut-" plus its
// terminator.
char mer_nl_prefixes[MER_NL_PREFIX_COUNT][MER_NL_PREFIX_WIDTH] = {
    "adjunct-", "anti-",   "aspirant-", "ex-",   "loco-", "neit-",       "non-",  "oud-",
    "pro-",     "pseudo-", "quasi-",    "semi-", "sint-", "substituut-", "vice-",
};

// Endings overlap: a word in "lkedik" also ends in "kedik", "ik" and "k", which are rows too. The
// width must hold the mnemonic spelling, not the composed one: "sa>ga>" needs 7 bytes with its
// terminator, though it composes to four letters.
char mer_hu_endings[MER_HU_ENDING_COUNT][MER_HU_ENDING_WIDTH] = {
    "a",      "a>",     "a>s",   "a>sa", "a>t",    "al",     "at",    "ba",     "ban",    "be",
    "ben",    "bo:l",   "bo>l",  "e",    "e>",     "e>ne",   "e>rt",  "e>s",    "ek",     "el",
    "em",     "en",     "et",    "ette", "hat",    "het",    "heto=", "hez",    "ho:z",   "hoz",
    "i",      "i>t",    "ig",    "ik",   "ja",     "ja>",    "ju:",   "ju>",    "k",      "ke>nt",
    "kedik",  "kodik",  "kor",   "l",    "lkedik", "lkodik", "m",     "n",      "na>l",   "nak",
    "ne>l",   "nek",    "nke",   "o:n",  "o:t",    "o>",     "o>s",   "ok",     "on",     "ot",
    "ra",     "re",     "ro:l",  "ro>l", "s",      "sa>g",   "sa>ga", "sa>ga>", "sa>got", "se>g",
    "skedik", "skodik", "stu:l", "stul", "t",      "talan",  "tek",   "telen",  "tlan",   "tlen",
    "to:l",   "to>",    "to>l",  "tok",  "u:",     "u:k",    "u:nk",  "u>",     "unk",    "uta>n",
    "va>",    "val",    "ve>",   "vel",  "z",
};

// The rows stand in the order of their mnemonics, where '>' sorts before letters, so "a>t"
// precedes "agyon". A composed letter is a byte above ASCII, which puts "agyon" first after the
// sort. The width of 11 comes from "keresztu:l" before composing.
char mer_hu_prefixes[MER_HU_PREFIX_COUNT][MER_HU_PREFIX_WIDTH] = {
    "a",     "a>ltal",  "a>t",     "agyon",   "aka>r",   "ala>",    "ala>bb",     "ba>r",
    "be",    "bele",    "benn",    "egyet",   "egyu:tt", "el",      "ele>",       "ellen",
    "elo=",  "elo=re",  "eso=",    "fe>lre",  "fel",     "fenn",    "fo:nn",      "ha>tra",
    "haza",  "heto=",   "hozza>",  "ide",     "jo>l",    "ke>p",    "keresztu:l", "kette>",
    "ki",    "ko:ru:l", "ku:lo:n", "le",      "leg",     "meg",     "melle>",     "mo:ge>",
    "neki",  "o:ssze",  "oda",     "ott",     "ra>",     "rajta",   "se",         "sze>jjel",
    "sze>t", "szerte",  "tova",    "tova>bb", "tu>l",    "u>jra",   "uta>na",     "utol",
    "vala",  "ve>g",    "ve>gig",  "ve>r",    "vissza",  "viszont", "zokon",
};

// A pair is allowed when the second letter occurs in the row of the first: "qu" is listed and "qe"
// is not. Only a to z have rows, so an accented first letter has none. Keep the \x escapes at the
// end of a string, since a following a to f would be read as another hex digit.
const mer_part_start_row mer_nl_part_start[MER_NL_START_ROWS] = {
    {'a', "abcdefghijklmnopqrstuvwxyz\x89"},
    {'b', "abdehiloruvy\x81\x83\x8A"},
    {'c', "aefhijlmorsuy\x82"},
    {'d', "aeijlmorsuwy\x82"},
    {'e', "abcdefghijklmnopqrstuvxyz"},
    {'f', "aeijlnoruy\x94"},
    {'g', "aehilnoruy"},
    {'h', "aeilmouy\x82\x8A"},
    {'i', "abcdegjklmnoprstvxz"},
    {'j', "aeiloru"},
    {'k', "aeghilmnoruwy"},
    {'l', "aeilotuy\x94"},
    {'m', "aegilmnoprsuwy\x82\x8A"},
    {'n', "aeiloruy"},
    {'o', "abcdefghklmnoprstuvxz\x94"},
    {'p', "acefiklnorstuy\x82\x83\x8A"},
    {'q', "auw"},
    {'r', "aehiouwy\x81\x82\x94"},
    {'s', "acefhijklmnopqrtuvwy\x82"},
    {'t', "aehijorsuvwy"},
    {'u', "bcdiklmnprstuvwz"},
    {'v', "aegilnorsuvw\x82"},
    {'w', "acehikoruy"},
    {'x', "aey"},
    {'y', "aeiopqtu"},
    {'z', "aegilnouwy"},
};

// Unlike the Dutch rows, these go on past 'z' with three letters above ASCII, still in ascending
// byte order. The first letter is an unsigned char, so 0x81 stays 129 there, whereas the bytes of
// the second string are plain char and may read as negative. As an example, 's' lists 'c' and 't'
// but not 'r', so "sr" is no part start.
const mer_part_start_row mer_de_part_start[MER_DE_START_ROWS] = {
    {'a', "abcdefghijklmnopqrstuvxz\xE1"},
    {'b', "aeiloruy\x81\x84\x94"},
    {'c', "aehiloruy\x84"},
    {'d', "aeiorsuy\x81\x84\x94"},
    {'e', "bcdfghijklmnopqrstuvwxy\xE1"},
    {'f', "aeijloru\x81\x84\x94"},
    {'g', "aehilnoruy\x81\x84\x94"},
    {'h', "aeiouy\x81\x84\x94"},
    {'i', "bcdghjklmnorst\xE1"},
    {'j', "aeiou\x81\x84\x94"},
    {'k', "aehilnoruy\x81\x84\x94"},
    {'l', "aeiouy\x81\x84\x94"},
    {'m', "aeinouy\x81\x84\x94"},
    {'n', "aeiouy\x81\x84\x94"},
    {'o', "abcdfhklmnprstuvxz"},
    {'p', "aefhilnorstuy\x81\x84\x94"},
    {'q', "u"},
    {'r', "aehiou\x81\x84\x94"},
    {'s', "acehiklmnopqtuwyz\x81\x84\x94"},
    {'t', "aehiorsuwy\x81\x84\x94"},
    {'u', "bcefghklmnprstv"},
    {'v', "aeilou\x84\x94"},
    {'w', "aehiloru\x81\x84\x94"},
    {'x', "aey"},
    {'y', "aopstu"},
    {'z', "aeiouwy\x81\x84\x94"},
    {0x81, "bp"},
    {0x84, "bcfghlmnpqrstux\xE1"},
    {0x94, "cdfhklrs"},
};

} // namespace quorlex
