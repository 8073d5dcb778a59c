# Seeds made by mkphon and mklex: English phonetic data followed by a small lexicon, with and
# without a morphology table.
set(lexicon_work ${CMAKE_CURRENT_BINARY_DIR}/lexicon_seed_work)
file(MAKE_DIRECTORY ${lexicon_work})
file(WRITE ${lexicon_work}/words.txt
    "a\nable\nabout\nback\nbacks\ncafé\ncat\ncat's\ncats\nDr.\ne.g.\nit's\nknight\nletter\n"
    "McDonald\nNASA\nPolish\npolish\nship\nthe\nU.S.A.\nwalk\nwalked\nzebra\n")
file(WRITE ${lexicon_work}/stems.txt "walk\t1\t1\ncat\t1\t2\njump\t1\t65\nthe\n")
file(WRITE ${lexicon_work}/morph.txt "suffix s 1 2\nsuffix ed 1\nsuffix ing 1\nending 's\n")
add_custom_command(OUTPUT ${seed_dir}/small.seed ${seed_dir}/morph.seed
    COMMAND mkphon ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules ${lexicon_work}/en.phon
    COMMAND mklex --phon ${lexicon_work}/en.phon ${lexicon_work}/words.txt
            ${lexicon_work}/small.lex
    COMMAND mklex --phon ${lexicon_work}/en.phon --morph ${lexicon_work}/morph.txt
            ${lexicon_work}/stems.txt ${lexicon_work}/morph.lex
    COMMAND sh -c "cat en.phon small.lex > ${seed_dir}/small.seed"
    COMMAND sh -c "cat en.phon morph.lex > ${seed_dir}/morph.seed"
    WORKING_DIRECTORY ${lexicon_work}
    DEPENDS mkphon mklex ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules VERBATIM)
add_custom_target(fuzz_lexicon_seed_files ALL DEPENDS ${seed_dir}/small.seed ${seed_dir}/morph.seed)
add_dependencies(fuzz_lexicon fuzz_lexicon_seed_files)
