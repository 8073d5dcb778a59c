# The fixed dictionaries of fuzz_verify: an Italian main lexicon with verb classes (phonetic
# data with one letter code per letter) made by mkphon and mklex, found by the target through
# QUORLEX_VERIFY_DICTS; and words of several languages as seeds.
set(verify_dicts ${CMAKE_CURRENT_BINARY_DIR}/verify_dicts)
file(MAKE_DIRECTORY ${verify_dicts})
file(WRITE ${verify_dicts}/it.rules
    "version 2\nlanguage Italian\nletters abcdefghijklmnopqrstuvwxyz'\ngroups 0\n")
file(WRITE ${verify_dicts}/it.txt
    "fare\t1\t12\nda'\t1\t10\nporre\t1\t0\nlavarsi\t1\t21\nguardando\t1\t1\ncasa\n"
    "uomo\nanno\nhotel\n")
add_custom_command(OUTPUT ${verify_dicts}/it.phon ${verify_dicts}/it.lex
    COMMAND mkphon ${verify_dicts}/it.rules ${verify_dicts}/it.phon
    COMMAND mklex --phon ${verify_dicts}/it.phon ${verify_dicts}/it.txt ${verify_dicts}/it.lex
    DEPENDS mkphon mklex VERBATIM)
add_custom_target(fuzz_verify_dicts ALL DEPENDS ${verify_dicts}/it.phon ${verify_dicts}/it.lex)
add_dependencies(fuzz_verify fuzz_verify_dicts)
target_compile_definitions(fuzz_verify PRIVATE QUORLEX_VERIFY_DICTS="${verify_dicts}")
# Seeds: a language byte, a flags byte, then the word.
# Language bytes: "@" English, "A" German, "B" French, "C" Italian, "D" Catalan, "E" Russian;
# flags "_" (95) and "~" (126).
foreach(seed "@_dog's" "@_well--known" "@_-known" "@~DOG" "B_va-t-il" "B_l'homme" "C_dammelo"
        "C_farglielo" "D_l'home" "D_menjar-lo" "A_STRASSE" "A_3." "E_abc")
    string(MAKE_C_IDENTIFIER ${seed} seed_name)
    file(WRITE ${seed_dir}/${seed_name} "${seed}")
endforeach()
