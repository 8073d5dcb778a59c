# The fixtures of the bundle-layer tests: a plug-in module written in C, the bundle made from
# a property-file template, and one made from description lines. The tests make the other
# variants (no property file, no code, broken files) themselves, with tools/mkbundle.
set(platform_fixtures "${PROJECT_BINARY_DIR}/tests/platform")
add_library(platform_fixture_module MODULE "${CMAKE_CURRENT_LIST_DIR}/fixtures/FixtureModule.c")
set_target_properties(platform_fixture_module PROPERTIES PREFIX "" OUTPUT_NAME FixtureModule
    C_VISIBILITY_PRESET hidden LIBRARY_OUTPUT_DIRECTORY "${platform_fixtures}")

quorlex_add_test_bundle(Fixture.bundle DESTINATION "${platform_fixtures}/bundles"
    PLIST "${CMAKE_CURRENT_LIST_DIR}/fixtures/Fixture.plist.in" DEFINE EXECUTABLE=FixtureModule
    MODULE platform_fixture_module FOR test_platform PATH_VARIABLE template_bundle)
quorlex_add_test_bundle(Described.plugin DESTINATION "${platform_fixtures}/bundles"
    PROPERTIES
        "CFPlugInFactories/B1A0F7E2-0C55-4B9E-9D43-6A3E1F2B7C01 = FixtureFactory"
        "CFPlugInTypes/C2B1E8F3-1D66-4CAF-8E54-7B4F2A3C8D10:array = B1A0F7E2-0C55-4B9E-9D43-6A3E1F2B7C01"
        "QVPlugInName = Described"
    MODULE platform_fixture_module EXECUTABLE Described FOR test_platform
    PATH_VARIABLE described_bundle)

target_compile_definitions(test_platform PRIVATE
    QUORLEX_FIXTURE_MODULE="$<TARGET_FILE:platform_fixture_module>"
    QUORLEX_FIXTURE_BUNDLE="${template_bundle}"
    QUORLEX_DESCRIBED_BUNDLE="${described_bundle}")
add_dependencies(test_platform platform_fixture_module)
target_link_libraries(test_platform PRIVATE ${CMAKE_DL_LIBS})
