// Ordinal suffixes by language, in the order the rules try them, as UTF-8 text; each group is
// one string of entries separated by single spaces. Groups are chosen by the number (see
// numbers.cpp).
#include "engine/text/numbers_tables.h"

#include "engine/base/languages.h"

namespace quorlex::numbers {

namespace {

const char *const kEnglish[] = {"st nd rd th", nullptr};

// 1: premier; 2: second; the others.
const char *const kFrench[] = {"er ère e", "nd nde ème e", "ème e", nullptr};

const char *const kSpanish[] = {"a o", nullptr};

// 1, 2, 3, 7 and 8, hundreds; 3 is also the group of every other number.
const char *const kBulgarian[] = {
    "-ви -ва -во -вият -вия -ият -ия -вата -вото -ата -ото -вите -ите -те",
    "-ри -ра -ро -рият -рия -ият -ия -рата -рото -ата -ото -рите -ите -те",
    "-ти -та -то -те -тият -тия -ият -ия -тата -тото -ата -ото -тите -ите",
    "-ми -ма -мо -мият -мия -ият -ия -мата -мото -ата -ото -мите -ите -те",
    "-ни -на -но -ният -ния -ият -ия -ната -ното -ата -ото -ните -ите -те",
    nullptr};

// 0 and millions, 1, 2, 3, the others, 7 and 8, hundreds, thousands.
const char *const kPolish[] = {
    "-wy -wego -wemu -wym -wymi -wych -wa -wej -wą -we",
    "-wszy -wszego -wszemu -wszym -wszych -wszymi -wsza -wszej -wszą -wsze -szy -szego -szemu "
    "-szym -szych -szymi -sza -szej -szą -sze",
    "-gi -go -gim -dzy -gich -gimi -ga -giej -gą -gie",
    "-ci -ciego -go -ciemu -cim -cie -cich -cimi -cia -ciej -cią",
    "-ty -tego -go -temu -ci -tym -tymi -tych -ta -tej -tą -te",
    "-my -mego -memu -mym -mymi -mych -ma -mej -mą -me -go",
    "-tny -ny -tnego -nego -ego -go -tnemu -nemu -emu -mu -tnym -nym -ym -tni -ni -tnymi -nymi "
    "-ymi -tnych -nych -ych -tna -na -tną -ną -tnej -nej -ej -tne -ne",
    "-czny -ny -cznego -nego -ego -go -cznemu -nemu -emu -mu -cznym -nym -ym -czni -ni -cznymi "
    "-nymi -ymi -cznych -nych -ych -czna -na -czną -ną -cznej -nej -ej -czne -ne",
    nullptr};

const char *const kRomanian[] = {"-a -lea", nullptr};

const char *const kGreek[] = {"ος η ο", nullptr};

const char *const kTurkish[] = {"'inci 'ıncı 'uncu 'üncü", nullptr};

const char *const kHungarian[] = {"-a -án", nullptr};

// Case endings after any number; after numbers ending in 3 to 0; after numbers ending in 1 or
// 2 (except 11 and 12).
const char *const kEstonian[] = {
    "sse s st l le lt ks ni na ta ga",
    "nda ndat ndasse ndas ndast ndale ndal ndalt ndaks ndani ndana ndata ndaga ndad ndate ndaid "
    "ndatesse ndates ndatest ndatele ndatel ndatelt ndateks ndateni ndatena ndateta ndatega "
    "ndaisse ndais ndaist ndaile ndail ndailt ndaiks ndaini ndaina ndaita ndaiga",
    "se st sse ses sest sele sel selt seks seni sena seta sega sed ste si stesse stes stest "
    "stele stel stelt steks steni stena steta stega sisse sis sist sile sil silt siks sini sina "
    "sita siga",
    nullptr};

const char *const kLithuanian[] = {
    "-a -ai -ais -aisiais -ajai -ajam -ajame -ąjį -am -ame -as -asis -ą -ąja -ąją -ąsias -i "
    "-ieji -iems -iesiems -o -oje -oji -ojo -ojoje -omis -oms -os -ose -osiomis -osioms -osios -u "
    "-uoju -uose -uosiuose -uosius -us -ų -ųjų",
    nullptr};

} // namespace

const char *const *suffixGroups(uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return kEnglish;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        return kFrench;
    case MER_SPANISH:
    case MER_ITALIAN:
        return kSpanish;
    case MER_BULGARIAN:
        return kBulgarian;
    case MER_POLISH:
        return kPolish;
    case MER_ROMANIAN:
        return kRomanian;
    case MER_GREEK:
        return kGreek;
    case MER_TURKISH:
        return kTurkish;
    case MER_HUNGARIAN:
        return kHungarian;
    case MER_ESTONIAN:
        return kEstonian;
    case MER_LITHUANIAN:
        return kLithuanian;
    default:
        return nullptr;
    }
}

} // namespace quorlex::numbers
