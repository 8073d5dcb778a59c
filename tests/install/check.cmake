# Installs the built library into a fresh prefix, then configures, builds and runs a host
# project against it through the CMake package and through pkg-config.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "install failed")
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS} -Wl,-rpath,${prefix}/lib"
    RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "configuring the host project failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/consumer RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "building the host project failed")
endif()
foreach(exe with_package with_pkgconfig)
    execute_process(COMMAND ${WORK}/consumer/${exe} RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "${exe} failed")
    endif()
endforeach()
