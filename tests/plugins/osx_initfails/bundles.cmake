# The scripted spell-checker framework whose "Initialization" answers 2 (lowest bit clear).
quorlex_osx_scripted_framework(test_plugins_osx_initfails osx_initfails
    SCRIPTED_INITIALIZATION_RESULT=2)
