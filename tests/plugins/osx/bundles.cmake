# The scripted spell-checker framework (fixtures/ScriptedOrthovane.cpp), complete, as
# Orthovane.framework in a private frameworks folder of this test program's own.
function(quorlex_osx_scripted_framework test variant)
    if(NOT TARGET ${test})
        return()
    endif()
    set(folder "${PROJECT_BINARY_DIR}/tests/plugins/${variant}/frameworks")
    set(module ${test}_framework)
    add_library(${module} MODULE "${PROJECT_SOURCE_DIR}/tests/plugins/osx/fixtures/ScriptedOrthovane.cpp")
    target_include_directories(${module} PRIVATE "${PROJECT_SOURCE_DIR}/source"
        "${PROJECT_SOURCE_DIR}/frameworks")
    set_target_properties(${module} PROPERTIES PREFIX "" OUTPUT_NAME ScriptedOrthovane
        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/plugins/${variant}")
    target_compile_definitions(${module} PRIVATE ${ARGN})
    quorlex_add_test_bundle(Orthovane.framework DESTINATION "${folder}"
        PROPERTIES "CFBundleIdentifier = org.quorlex.Orthovane"
        MODULE ${module} EXECUTABLE Orthovane FOR ${test})
    target_compile_definitions(${test} PRIVATE QUORLEX_OSX_FRAMEWORKS="${folder}")
endfunction()

quorlex_osx_scripted_framework(test_plugins_osx osx)
