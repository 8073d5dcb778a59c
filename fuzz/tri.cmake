# Seeds made by mktri: a small English word list with word numbers, and a longer one.
set(tri_work ${CMAKE_CURRENT_BINARY_DIR}/tri_seed_work)
file(MAKE_DIRECTORY ${tri_work})
file(WRITE ${tri_work}/small.txt
    "a\nab\nb\ncat\ncats\ncart\nParis\nNASA\nsun\t2\nsunflower\t34\nflower\t3\ncafé\n")
add_custom_command(OUTPUT ${seed_dir}/small.hsp ${seed_dir}/big.hsp
    COMMAND mktri --language eng --output ${seed_dir}/small.hsp ${tri_work}/small.txt
    COMMAND sh -c "head -n 3000 /usr/share/dict/american-english > ${tri_work}/big.txt"
    COMMAND mktri --language eng --output ${seed_dir}/big.hsp ${tri_work}/big.txt
    DEPENDS mktri VERBATIM)
add_custom_target(fuzz_tri_seed_files ALL DEPENDS ${seed_dir}/small.hsp ${seed_dir}/big.hsp)
add_dependencies(fuzz_tri fuzz_tri_seed_files)
