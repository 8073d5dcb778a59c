# Bundles: folders that hold a property file and a module, the form of plug-ins and of the
# frameworks the library ships for itself (docs/plugin-bundles.md).

# Where the library looks for its private frameworks after the folder of its own file.
set(QUORLEX_PRIVATE_FRAMEWORKS_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/quorlex/Frameworks"
    CACHE PATH "Folder of the frameworks that the library ships for its own use")
target_compile_definitions(quorlex_layer_platform PRIVATE
    QUORLEX_PRIVATE_FRAMEWORKS_DIR="${QUORLEX_PRIVATE_FRAMEWORKS_DIR}")

# quorlex_add_test_bundle(<Name>.<ext>
#     [DESTINATION <folder>]       where the bundle is made (default: <build>/test-bundles)
#     [PLIST <template>]           the property file from a template ...
#     [DEFINE <NAME=VALUE>...]     ... in which each @NAME@ is replaced by VALUE
#     [PROPERTIES <line>...]       or from description lines (tools/mkbundle --help)
#     [NO_PLIST]                   or no property file at all
#     [MODULE <target>]            the module target whose file becomes the code
#     [EXECUTABLE <name>]          the code's name (default: "CFBundleExecutable", else <Name>)
#     [FOR <target>...]            targets that need the bundle made before they build
#     [PATH_VARIABLE <variable>])  set in the caller's scope to the bundle's path
# Makes the bundle with tools/mkbundle, again whenever the module, the template or the
# description changes.
function(quorlex_add_test_bundle name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PLIST"
        "DESTINATION;PLIST;MODULE;EXECUTABLE;PATH_VARIABLE" "DEFINE;PROPERTIES;FOR")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quorlex_add_test_bundle(${name}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARGET mkbundle)
        message(FATAL_ERROR "quorlex_add_test_bundle(${name}) needs the tools (QUORLEX_TOOLS)")
    endif()
    if(NOT arg_DESTINATION)
        set(arg_DESTINATION "${PROJECT_BINARY_DIR}/test-bundles")
    endif()
    set(bundle "${arg_DESTINATION}/${name}")
    # One target and stamp per bundle path: the name, and a hash of the path for bundles of
    # one name in different folders.
    string(MAKE_C_IDENTIFIER "${name}" id)
    string(MD5 hash "${bundle}")
    string(SUBSTRING "${hash}" 0 8 hash)
    set(id "${id}_${hash}")
    set(stamp "${PROJECT_BINARY_DIR}/bundle-stamps/${id}.stamp")

    set(args --output "${bundle}" --force)
    set(depends mkbundle)
    if(arg_PLIST)
        list(APPEND args --template "${arg_PLIST}")
        list(APPEND depends "${arg_PLIST}")
    endif()
    foreach(define IN LISTS arg_DEFINE)
        list(APPEND args --define "${define}")
    endforeach()
    foreach(line IN LISTS arg_PROPERTIES)
        list(APPEND args --set "${line}")
    endforeach()
    if(arg_NO_PLIST)
        list(APPEND args --no-property-file)
    endif()
    if(arg_MODULE)
        list(APPEND args --module "$<TARGET_FILE:${arg_MODULE}>")
        list(APPEND depends ${arg_MODULE})
    endif()
    if(arg_EXECUTABLE)
        list(APPEND args --executable "${arg_EXECUTABLE}")
    endif()
    # The description is part of the command, so a changed description makes the bundle anew.
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_DESTINATION}"
        COMMAND mkbundle ${args}
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS ${depends}
        COMMENT "Making the bundle ${name}"
        VERBATIM)
    add_custom_target(quorlex_bundle_${id} ALL DEPENDS "${stamp}")
    foreach(target IN LISTS arg_FOR)
        add_dependencies(${target} quorlex_bundle_${id})
    endforeach()
    if(arg_PATH_VARIABLE)
        set(${arg_PATH_VARIABLE} "${bundle}" PARENT_SCOPE)
    endif()
endfunction()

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
