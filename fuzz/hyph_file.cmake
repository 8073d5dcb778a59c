# Seeds for fuzz_hyph_file made by mkhyp from Debian's patterns, so that the reader starts from
# real, large pattern files: en_US (hyphen-en-us), one level read by every match, and de_DE
# (hyphen-de), two levels read by the longest match; the small hand-made ones are in
# seeds/hyph_file.
set(hyph_seeds "")
foreach(seed "en_US_v8;eng;/usr/share/hyphen/hyph_en_US.dic"
             "de_DE_two_levels;grm;/usr/share/hyphen/hyph_de_DE.dic")
    list(GET seed 0 seed_name)
    list(GET seed 1 seed_language)
    list(GET seed 2 seed_patterns)
    if(TARGET mkhyp AND EXISTS ${seed_patterns})
        add_custom_command(OUTPUT ${seed_dir}/${seed_name}
            COMMAND mkhyp --lang ${seed_language} ${seed_patterns} ${seed_dir}/${seed_name}
                > /dev/null
            DEPENDS mkhyp ${seed_patterns}
            VERBATIM)
        list(APPEND hyph_seeds ${seed_dir}/${seed_name})
    endif()
endforeach()
if(hyph_seeds)
    add_custom_target(fuzz_hyph_file_seeds DEPENDS ${hyph_seeds})
    add_dependencies(fuzz_${name} fuzz_hyph_file_seeds)
endif()
