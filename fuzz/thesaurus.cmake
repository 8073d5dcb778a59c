# Seeds made by mkphon and mkths: English phonetic data followed by a small thesaurus with
# coded texts and an irregular-form store, with indexed and with inline meaning lists.
set(thesaurus_work ${CMAKE_CURRENT_BINARY_DIR}/thesaurus_seed_work)
file(MAKE_DIRECTORY ${thesaurus_work}/wn)
file(WRITE ${thesaurus_work}/th.dat
    "UTF-8\n"
    "dog|3\n"
    "(noun) a small domestic animal|domestic dog|Canis familiaris|canine (generic term)\n"
    "(noun) a contemptible man|cad|bounder|hound|villain (generic term)|hero (antonym)\n"
    "(verb) go after with the intent to catch|chase|trail|pursue (generic term)\n"
    "domestic dog|1\n"
    "(noun) a small domestic animal|dog|Canis familiaris|canine (generic term)\n"
    "hound|1\n"
    "(noun)|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|hunting dog (generic term)\n"
    "sprint|1\n"
    "(verb) run very fast|race|run|dash (similar term)|sprinter (related term)\n"
    "run|1\n"
    "(verb) move fast by using one's feet|hurry|dash (similar term)\n"
    "thing|1\n"
    "-|object|item\n")
file(WRITE ${thesaurus_work}/words.txt "racing\nrunning\ndogs\nchases\ncities\ncity\nhappy\n")
file(WRITE ${thesaurus_work}/wn/verb.exc "ran run\nsprang sprint\nlooked_up look_up\n")
file(WRITE ${thesaurus_work}/wn/noun.exc "mice mouse\ngas gas\n")
file(WRITE ${thesaurus_work}/wn/adj.exc "happier happy\n")
add_custom_command(OUTPUT ${seed_dir}/indexed.seed ${seed_dir}/inline.seed
    COMMAND mkphon ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules ${thesaurus_work}/en.phon
    COMMAND mkths --phon ${thesaurus_work}/en.phon --exceptions ${thesaurus_work}/wn
            --words ${thesaurus_work}/words.txt ${thesaurus_work}/th.dat
            ${thesaurus_work}/indexed.ths
    COMMAND mkths --inline --kept-references 12 --phon ${thesaurus_work}/en.phon
            --exceptions ${thesaurus_work}/wn ${thesaurus_work}/th.dat
            ${thesaurus_work}/inline.ths
    COMMAND sh -c "cat en.phon indexed.ths > ${seed_dir}/indexed.seed"
    COMMAND sh -c "cat en.phon inline.ths > ${seed_dir}/inline.seed"
    WORKING_DIRECTORY ${thesaurus_work}
    DEPENDS mkphon mkths ${PROJECT_SOURCE_DIR}/tools/mkphon/english.rules VERBATIM)
add_custom_target(fuzz_thesaurus_seed_files ALL
    DEPENDS ${seed_dir}/indexed.seed ${seed_dir}/inline.seed)
add_dependencies(fuzz_thesaurus fuzz_thesaurus_seed_files)
