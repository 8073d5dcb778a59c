# The fixtures of the plug-in host's tests: the scripted fake plug-in (fake/FakePlugIn.cc) built
# as a module, a bundle of it made at build time, and the compiled-in user-dictionary plug-in's
# module made a second time into a real bundle. The tests make their other bundles (the
# property-table cases, plug-in folders) at test time with tools/mkbundle from the fake module.
set(plugins_fixtures "${PROJECT_BINARY_DIR}/tests/plugins")
add_library(plugins_fake_module MODULE "${CMAKE_CURRENT_LIST_DIR}/fake/FakePlugIn.cc")
target_include_directories(plugins_fake_module PRIVATE ${PROJECT_SOURCE_DIR}/source
    ${PROJECT_SOURCE_DIR}/source/include)
set_target_properties(plugins_fake_module PROPERTIES PREFIX "" OUTPUT_NAME FakePlugIn
    CXX_VISIBILITY_PRESET hidden LIBRARY_OUTPUT_DIRECTORY "${plugins_fixtures}")

set(plugins_test_programs test_plugins test_plugins_registry test_plugins_services
    test_plugins_hostile)
set(plugins_present "")
foreach(program IN LISTS plugins_test_programs)
    if(TARGET ${program})
        list(APPEND plugins_present ${program})
    endif()
endforeach()

# The fake plug-in's bundle: one type made by one factory, every service, a few languages.
quorlex_add_test_bundle(Fake.bundle DESTINATION "${plugins_fixtures}/bundles"
    PROPERTIES
        "CFPlugInFactories/5A0E0F00-0000-4000-8000-0000000000F1 = FakePlugInFactory"
        "CFPlugInTypes/5A0E0F00-0000-4000-8000-000000000001:array = 5A0E0F00-0000-4000-8000-0000000000F1"
        "QVPlugInName = Fake"
        "QVPlugInVersion = 1.0"
        "QVPlugInServices:array = SpellingService, HyphenationService, ThesaurusService"
        "QVPlugInLanguages/SpellingService:array = en_US, de_DE"
        "QVPlugInLanguages/HyphenationService:array = en_US, de_DE"
        "QVPlugInLanguages/ThesaurusService:array = en_US"
        "QVPlugInCapabilities:array = IgnoreNumbers, FindRepeatedWords, IgnoreRomanNumerals"
    MODULE plugins_fake_module EXECUTABLE FakePlugIn FOR ${plugins_present}
    PATH_VARIABLE fake_bundle)

# The compiled-in user-dictionary plug-in as an outside party would ship it: its factory function
# makes the type CLSID_SampleProvider.
quorlex_add_test_bundle(VemoUD.bundle DESTINATION "${plugins_fixtures}/bundles/VemoUD/Providers/Plugins2"
    PROPERTIES
        "CFPlugInFactories/1D01EFC5-B0D8-45B5-8C3A-529EFF46EB63 = PluginFactory"
        "CFPlugInTypes/A69829EE-7D93-45BA-AABB-99D7AD55C3B4:array = 1D01EFC5-B0D8-45B5-8C3A-529EFF46EB63"
        "QVPlugInName = VemoUD Bundle"
        "QVPlugInVersion = 1.0"
        "QVPlugInServices:array = SpellingService, HyphenationService, UserDictionaryService"
        "QVPlugInLanguages/SpellingService:array = en_US"
        "QVPlugInLanguages/HyphenationService:array = en_US"
        "QVPlugInLanguages/UserDictionaryService:array = lang_neutral"
        "QVPlugInLanguages/UserDictionaryHyphenationService:array = lang_neutral"
        "QVPlugInCapabilities:array = IgnoreNumbers"
    MODULE vemoud_plugin_module EXECUTABLE VemoUDPlugin FOR ${plugins_present}
    PATH_VARIABLE vemoud_bundle)

foreach(program IN LISTS plugins_present)
    add_dependencies(${program} plugins_fake_module)
    target_compile_definitions(${program} PRIVATE
        QUORLEX_FAKE_PLUGIN_MODULE="$<TARGET_FILE:plugins_fake_module>"
        QUORLEX_FAKE_BUNDLE="${fake_bundle}"
        QUORLEX_VEMOUD_BUNDLE="${vemoud_bundle}"
        QUORLEX_VEMOUD_ROOT="${plugins_fixtures}/bundles/VemoUD")
    target_link_libraries(${program} PRIVATE ${CMAKE_DL_LIBS})
endforeach()
