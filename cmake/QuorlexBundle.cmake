# quorlex_add_bundle: makes a bundle (a provider plug-in, or a framework) at build time with
# mkbundle, again whenever its module, template or description changes. The library's own
# build uses it for its test bundles and its demonstration plug-in; after
# find_package(quorlex) a plug-in author's project uses it the same way (docs/plugin-bundles.md).
#
# quorlex_add_bundle(<Name>.<ext>
#     [DESTINATION <folder>]       where the bundle is made (default: the current binary folder)
#     [PLIST <template>]           the property file from a template ...
#     [DEFINE <NAME=VALUE>...]     ... in which each @NAME@ is replaced by VALUE
#     [PROPERTIES <line>...]       or from description lines (mkbundle --help)
#     [NO_PLIST]                   or no property file at all
#     [MODULE <target>]            the module target whose file becomes the code
#     [EXECUTABLE <name>]          the code's name (default: "CFBundleExecutable", else <Name>)
#     [FOR <target>...]            targets that need the bundle made before they build
#     [PATH_VARIABLE <variable>])  set in the caller's scope to the bundle's path
#
# QUORLEX_MKBUNDLE names the executable target of mkbundle: "mkbundle" inside the library's
# build, quorlex::mkbundle where the installed package defines it.
function(quorlex_add_bundle name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PLIST"
        "DESTINATION;PLIST;MODULE;EXECUTABLE;PATH_VARIABLE" "DEFINE;PROPERTIES;FOR")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quorlex_add_bundle(${name}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT QUORLEX_MKBUNDLE OR NOT TARGET "${QUORLEX_MKBUNDLE}")
        message(FATAL_ERROR "quorlex_add_bundle(${name}): no mkbundle (QUORLEX_MKBUNDLE)")
    endif()
    if(NOT arg_DESTINATION)
        set(arg_DESTINATION "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    set(bundle "${arg_DESTINATION}/${name}")
    # One target and stamp per bundle path: the name, and a hash of the path for bundles of
    # one name in different folders.
    string(MAKE_C_IDENTIFIER "${name}" id)
    string(MD5 hash "${bundle}")
    string(SUBSTRING "${hash}" 0 8 hash)
    set(id "${id}_${hash}")
    set(stamps "${CMAKE_BINARY_DIR}/bundle-stamps")
    set(stamp "${stamps}/${id}.stamp")

    set(args --output "${bundle}" --force)
    set(depends ${QUORLEX_MKBUNDLE})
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
    # Every generator gets the folders made: Ninja makes an output's folder itself, the
    # Makefile generators do not.
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_DESTINATION}" "${stamps}"
        COMMAND ${QUORLEX_MKBUNDLE} ${args}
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
