# The scripted spell-checker framework without "GetLanguage", one of the eleven names.
quorlex_osx_scripted_framework(test_plugins_osx_noname osx_noname SCRIPTED_WITHOUT_GET_LANGUAGE)
