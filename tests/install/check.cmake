# Installs a built library into a fresh prefix, then uses it as a host and a plug-in author do:
# a host project built against the prefix through the CMake package and through pkg-config,
# run with the default shared data root in the prefix (XDG_DATA_DIRS) and with that root named
# relative to the working folder, lists the providers and checks an English word; then the installed example plug-in is built from the installed kit
# alone, put into the shared data root, and listed too.
# cmake -DBUILD=<build> -DSOURCE=<this folder>/consumer -DWORK=<folder> -DCXX=<compiler>
#       [-DFLAGS=<compiler and linker flags>] [-DREQUIRE_ALL=ON] -P check.cmake
# Without REQUIRE_ALL, what the build left out (the operating system's spell checker without
# libhunspell-dev, dictionaries without Debian's data, the example plug-in without its -dev
# packages) is not asked for; with it, all of it must be there.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "${what} failed (${rc})")
    endif()
endfunction()

run("installing" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# What the install holds.
set(root ${prefix}/share/Tavro/Linguistics/10.0)
set(expect "")
if(REQUIRE_ALL OR EXISTS ${prefix}/lib/quorlex/Frameworks/Orthovane.framework)
    list(APPEND expect --provider "Mac OS X")
endif()
if(REQUIRE_ALL OR EXISTS ${root}/Providers/Meridian/11.00/usa.lex)
    list(APPEND expect --provider Meridian --spell en_US dictionary dictionnary)
endif()

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
set(ENV{XDG_DATA_DIRS} ${prefix}/share:/usr/share)
set(ENV{XDG_DATA_HOME} ${WORK}/user)
set(rpath "-Wl,-rpath,${prefix}/lib")
run("configuring the host project" ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS} ${rpath}")
run("building the host project" ${CMAKE_COMMAND} --build ${WORK}/consumer)
foreach(exe with_package with_pkgconfig)
    run(${exe} ${WORK}/consumer/${exe} ${expect})
endforeach()
# The same root named relative to the working folder.
execute_process(COMMAND ${WORK}/consumer/with_package --root Tavro/Linguistics/10.0 ${expect}
    WORKING_DIRECTORY ${prefix}/share RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "with_package on a relative root failed (${rc})")
endif()

# A plug-in from the installed kit: the example's installed sources, find_package(quorlex),
# quorlex_add_bundle and quorlex-mkbundle; its bundle goes where the shared data root's
# plug-ins are.
set(example ${prefix}/share/doc/quorlex/examples/hunspell-demo)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${example} -B ${WORK}/plugin
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_MODULE_LINKER_FLAGS=${FLAGS}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(rc)
    message(FATAL_ERROR "configuring the example plug-in failed:\n${output}")
endif()
if(output MATCHES "Hunspell demo plug-in: left out")
    if(REQUIRE_ALL)
        message(FATAL_ERROR "the example plug-in was left out:\n${output}")
    endif()
    message(STATUS "The example plug-in was left out (libhunspell-dev or libhyphen-dev missing)")
    return()
endif()
run("building the example plug-in" ${CMAKE_COMMAND} --build ${WORK}/plugin)
file(COPY ${WORK}/plugin/HunspellDemo.bundle DESTINATION ${root}/Providers/Plugins2)
run("the host with the example plug-in" ${WORK}/consumer/with_package ${expect}
    --provider "Hunspell Demo")
