# The fixed search path of fuzz_correct: a core lexicon and a main lexicon of a few English
# words made by mkclx, mkphon and mklex, found by the target through QUORLEX_CORRECT_DICTS; and
# a few words as seeds.
set(correct_dicts ${CMAKE_CURRENT_BINARY_DIR}/correct_dicts)
file(MAKE_DIRECTORY ${correct_dicts})
file(WRITE ${correct_dicts}/core.txt
    "a\nI\nthe\nquick\nbrown\nfox\njumps\nover\nlazy\ndog\nParis\nNASA\ncan't\n")
file(WRITE ${correct_dicts}/main.txt
    "receive\nbelieve\nnecessary\nseparate\ngovernment\nWednesday\ndog's\ne.g.\nU.S.A.\n"
    "café\nthe\nquick\n")
add_custom_command(OUTPUT ${correct_dicts}/core.clx ${correct_dicts}/en.phon
                          ${correct_dicts}/main.lex
    COMMAND mkclx --language English ${correct_dicts}/core.txt ${correct_dicts}/core.clx
    COMMAND mkphon ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules ${correct_dicts}/en.phon
    COMMAND mklex --phon ${correct_dicts}/en.phon ${correct_dicts}/main.txt
            ${correct_dicts}/main.lex
    DEPENDS mkclx mkphon mklex ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules VERBATIM)
add_custom_target(fuzz_correct_dicts ALL DEPENDS ${correct_dicts}/core.clx
                  ${correct_dicts}/en.phon ${correct_dicts}/main.lex)
add_dependencies(fuzz_correct fuzz_correct_dicts)
target_compile_definitions(fuzz_correct PRIVATE QUORLEX_CORRECT_DICTS="${correct_dicts}")
foreach(word teh thequick Teh. dgo's 21th recieve PARIS l'homme)
    string(MAKE_C_IDENTIFIER ${word} seed_name)
    file(WRITE ${seed_dir}/${seed_name} "${word}")
endforeach()
