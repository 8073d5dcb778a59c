# Seeds made by mkphon: the trivial and the English phonetic data.
foreach(rules trivial english)
    add_custom_command(OUTPUT ${seed_dir}/${rules}.phon
        COMMAND mkphon ${PROJECT_SOURCE_DIR}/tools/mkphon/${rules}.rules
                ${seed_dir}/${rules}.phon
        DEPENDS mkphon ${PROJECT_SOURCE_DIR}/tools/mkphon/${rules}.rules VERBATIM)
    list(APPEND phonetic_seeds ${seed_dir}/${rules}.phon)
endforeach()
add_custom_target(fuzz_phonetic_seed_files ALL DEPENDS ${phonetic_seeds})
add_dependencies(fuzz_phonetic fuzz_phonetic_seed_files)
