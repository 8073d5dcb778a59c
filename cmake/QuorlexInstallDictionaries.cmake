# The dictionaries of the demo (English and German spelling, hyphenation, the English thesaurus,
# display names), installed into <datadir>/Tavro/Linguistics/10.0: the default shared data root
# when <datadir> is the first entry of XDG_DATA_DIRS (or XDG_DATA_DIRS is unset and <datadir>
# is /usr/local/share). They are built at install time, with this build's dictionary tools from
# Debian's data, by scripts/build-dictionaries, which runs the steps of scripts/demo-data.d as
# the demo, the tests and the benchmarks do; a step whose Debian data is missing is left out
# with a line that names the packages to install, and the rest of the install goes on.
#
# Included twice: by the top CMakeLists.txt, where it adds the install step, and by that step
# at install time (QUORLEX_DICTIONARIES_BUILD set), where it builds and installs them.

if(NOT DEFINED QUORLEX_DICTIONARIES_BUILD)
    option(QUORLEX_INSTALL_DICTIONARIES "Build and install the demo's dictionaries" ON)
    if(NOT QUORLEX_INSTALL_DICTIONARIES)
        return()
    endif()
    set(tools "")
    if(QUORLEX_TOOLS)
        set(tools "${PROJECT_BINARY_DIR}/tools")
    endif()
    install(CODE "
        set(QUORLEX_DICTIONARIES_BUILD \"${PROJECT_BINARY_DIR}\")
        set(QUORLEX_DICTIONARIES_TOOLS \"${tools}\")
        set(QUORLEX_DICTIONARIES_RUNNER \"${PROJECT_SOURCE_DIR}/scripts/build-dictionaries\")
        set(QUORLEX_DICTIONARIES_DESTINATION \"${CMAKE_INSTALL_DATADIR}/Tavro/Linguistics/10.0\")
        include(\"${CMAKE_CURRENT_LIST_FILE}\")"
        COMPONENT Dictionaries)
    return()
endif()

# ----- At install time -------------------------------------------------------------------

set(destination "${CMAKE_INSTALL_PREFIX}/${QUORLEX_DICTIONARIES_DESTINATION}")
if(NOT QUORLEX_DICTIONARIES_TOOLS)
    message(STATUS "Dictionaries not installed: the dictionary tools were not built "
        "(configure with -DQUORLEX_TOOLS=ON)")
    return()
endif()
foreach(tool wordfilter mkphon mklex mkclx mkhyp mkths mkdisplaynames)
    if(NOT EXISTS "${QUORLEX_DICTIONARIES_TOOLS}/${tool}")
        message(STATUS "Dictionaries not installed: ${QUORLEX_DICTIONARIES_TOOLS}/${tool} is not "
            "built (cmake --build ${QUORLEX_DICTIONARIES_BUILD} builds it)")
        return()
    endif()
endforeach()
# Built afresh into a folder of this install's own below the build folder (installs from one
# build may run at once), then installed from there like any other file.
# (Named for where this install goes, which differs between installs run at once, and a random
# part.)
string(RANDOM LENGTH 8 run)
string(MD5 place "$ENV{DESTDIR}${destination}")
string(SUBSTRING "${place}" 0 12 place)
set(staging "${QUORLEX_DICTIONARIES_BUILD}/dictionaries-${place}-${run}")
file(REMOVE_RECURSE "${staging}")
message(STATUS "Building the dictionaries with the tools of ${QUORLEX_DICTIONARIES_BUILD}")
execute_process(COMMAND bash "${QUORLEX_DICTIONARIES_RUNNER}" "${QUORLEX_DICTIONARIES_BUILD}"
    "${staging}" RESULT_VARIABLE built)
if(built EQUAL 3)
    message(STATUS "Some dictionaries were left out for want of Debian data (see above); "
        "the library is installed without them")
elseif(NOT built EQUAL 0)
    file(REMOVE_RECURSE "${staging}")
    message(FATAL_ERROR "Building the dictionaries failed (exit status ${built})")
endif()
file(GLOB contents "${staging}/*")
if(contents)
    file(INSTALL ${contents} DESTINATION "${destination}")
endif()
file(REMOVE_RECURSE "${staging}")
