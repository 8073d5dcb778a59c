# Seeds made by mkclx from a few words of every length and form.
set(corelex_work ${CMAKE_CURRENT_BINARY_DIR}/core_lexicon_seed_work)
file(MAKE_DIRECTORY ${corelex_work})
file(WRITE ${corelex_work}/words.txt
    "a\nI\nan\nand\nthe\nThe\nNASA\nParis\nabcdefghijklmno\nzebra\nzebras\nzero\nit's\n")
add_custom_command(OUTPUT ${seed_dir}/small.clx
    COMMAND mkclx --language English ${corelex_work}/words.txt ${seed_dir}/small.clx
    DEPENDS mkclx VERBATIM)
add_custom_target(fuzz_core_lexicon_seed_files ALL DEPENDS ${seed_dir}/small.clx)
add_dependencies(fuzz_core_lexicon fuzz_core_lexicon_seed_files)
