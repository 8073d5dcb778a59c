# Seeds for fuzz_hyph_file made by mkhyp from Debian's en_US patterns (hyphen-en-us), so that
# the reader starts from a real, large pattern file; the small hand-made ones are in
# seeds/hyph_file.
set(hyph_en_us /usr/share/hyphen/hyph_en_US.dic)
if(TARGET mkhyp AND EXISTS ${hyph_en_us})
    add_custom_command(OUTPUT ${seed_dir}/en_US_v8
        COMMAND mkhyp --lang eng ${hyph_en_us} ${seed_dir}/en_US_v8 > /dev/null
        DEPENDS mkhyp ${hyph_en_us}
        VERBATIM)
    add_custom_target(fuzz_hyph_file_seeds DEPENDS ${seed_dir}/en_US_v8)
    add_dependencies(fuzz_${name} fuzz_hyph_file_seeds)
endif()
