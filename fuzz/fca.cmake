# Seeds made by mktri: the FCA companions of English and German word lists.
set(fca_work ${CMAKE_CURRENT_BINARY_DIR}/fca_seed_work)
file(MAKE_DIRECTORY ${fca_work})
file(WRITE ${fca_work}/words.txt "ab\nb\ncat\n")
add_custom_command(OUTPUT ${seed_dir}/english.fca ${seed_dir}/german.fca
    COMMAND mktri --language eng --output ${fca_work}/en.hsp --fca ${seed_dir}/english.fca
            ${fca_work}/words.txt
    COMMAND mktri --language grm --output ${fca_work}/de.hsp --fca ${seed_dir}/german.fca
            ${fca_work}/words.txt
    DEPENDS mktri VERBATIM)
add_custom_target(fuzz_fca_seed_files ALL DEPENDS ${seed_dir}/english.fca ${seed_dir}/german.fca)
add_dependencies(fuzz_fca fuzz_fca_seed_files)
