# The real Orthovane.framework (frameworks/Orthovane), which the build makes beside
# libquorlex.so, and its checker for the tests of the framework's own parts.
if(TARGET test_plugins_osx_orthovane AND TARGET orthovane)
    add_dependencies(test_plugins_osx_orthovane orthovane)
    target_link_libraries(test_plugins_osx_orthovane PRIVATE orthovane_checker)
    target_compile_definitions(test_plugins_osx_orthovane PRIVATE
        QUORLEX_ORTHOVANE_FRAMEWORKS="${PROJECT_BINARY_DIR}"
        QUORLEX_ORTHOVANE_DICTIONARIES="${ORTHOVANE_DICTIONARY_FOLDERS}")
endif()
