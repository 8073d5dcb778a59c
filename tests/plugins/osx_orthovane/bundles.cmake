# The real Orthovane.framework (frameworks/Orthovane), which the build makes beside
# libquorlex.so, and its checker for the tests of the framework's own parts.
if(TARGET test_plugins_osx_orthovane AND TARGET orthovane)
    quorlex_use_orthovane(test_plugins_osx_orthovane)
endif()
