# Bundles: folders that hold a property file and a module, the form of plug-ins and of the
# frameworks the library ships for itself (docs/plugin-bundles.md).

# The private frameworks folder, below the folder of the library's own file: the same in the
# build tree (beside libquorlex.so) and in every install (<libdir>/quorlex/Frameworks), so the
# library finds its frameworks wherever its file lies.
set(QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR "quorlex/Frameworks")
target_compile_definitions(quorlex_layer_platform PRIVATE
    QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR="${QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR}")
set(QUORLEX_PRIVATE_FRAMEWORKS_BUILD_DIR "${PROJECT_BINARY_DIR}/${QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR}")

# quorlex_add_bundle (cmake/QuorlexBundle.cmake, installed for plug-in authors) over the
# mkbundle of this build.
set(QUORLEX_MKBUNDLE mkbundle)
include(${CMAKE_CURRENT_LIST_DIR}/QuorlexBundle.cmake)

# The test bundles and the demonstration plug-in: quorlex_add_bundle, made with this build's
# tools.
macro(quorlex_add_test_bundle name)
    if(NOT TARGET mkbundle)
        message(FATAL_ERROR "quorlex_add_test_bundle(${name}) needs the tools (QUORLEX_TOOLS)")
    endif()
    quorlex_add_bundle(${name} ${ARGN})
endmacro()

# A test folder that needs fixture modules and bundles describes them in a bundles.cmake
# beside its sources. Each is read once every test program is defined, in the top folder's
# scope, so it can name its test program (tests/platform -> test_platform).
function(quorlex_read_test_bundle_files)
    if(NOT QUORLEX_TESTS OR NOT TARGET mkbundle)
        return()
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*/bundles.cmake")
    list(SORT files)
    foreach(file IN LISTS files)
        include("${file}")
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL quorlex_read_test_bundle_files)
