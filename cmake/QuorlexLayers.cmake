# The library's layers (source/layers.txt): each layer folder with sources becomes an object
# library that sees only the headers of the folders its line lists. Its include path is a
# folder of links made here, one link per header of each visible layer folder at the header's
# own path, so that "core/ProviderManager.h" is found from userdict but
# "userdict/UserDictionary.h" is not found from core (nor "plugins/osx/..." from plugins).
# Defines QUORLEX_LAYER_TARGETS (every layer's object library, lowest first).

set(QUORLEX_LAYER_VIEWS "${PROJECT_BINARY_DIR}/layer-views")
set(QUORLEX_LAYER_TARGETS "")

# The folder of a layer name: below source/, or below frameworks/ for a shipped framework.
function(quorlex_layer_folder layer out)
    if(EXISTS "${PROJECT_SOURCE_DIR}/source/${layer}")
        set(${out} "${PROJECT_SOURCE_DIR}/source/${layer}" PARENT_SCOPE)
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/frameworks/${layer}")
        set(${out} "${PROJECT_SOURCE_DIR}/frameworks/${layer}" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "source/layers.txt names ${layer}, which is no folder")
    endif()
endfunction()

# Makes the include view of a layer and sets <out> to its folder and whether it sees the
# exported headers.
function(quorlex_layer_view layer visible out_view out_exported)
    string(REPLACE "/" "_" id "${layer}")
    set(view "${QUORLEX_LAYER_VIEWS}/${id}")
    file(REMOVE_RECURSE "${view}")
    set(exported OFF)
    foreach(folder IN LISTS visible)
        if(folder STREQUAL "")
            continue()
        elseif(folder STREQUAL "include")
            set(exported ON)
            continue()
        endif()
        quorlex_layer_folder("${folder}" real)
        file(MAKE_DIRECTORY "${view}/${folder}")
        file(GLOB headers CONFIGURE_DEPENDS "${real}/*.h")
        foreach(header IN LISTS headers)
            get_filename_component(name "${header}" NAME)
            file(CREATE_LINK "${header}" "${view}/${folder}/${name}" SYMBOLIC)
        endforeach()
    endforeach()
    file(MAKE_DIRECTORY "${view}")
    set(${out_view} "${view}" PARENT_SCOPE)
    set(${out_exported} ${exported} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/source/layers.txt")
file(STRINGS "${PROJECT_SOURCE_DIR}/source/layers.txt" quorlex_layer_lines)
foreach(line IN LISTS quorlex_layer_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    if(NOT line MATCHES ":")
        continue()
    endif()
    string(REGEX MATCH "^[^:]*" layer "${line}")
    string(STRIP "${layer}" layer)
    string(REGEX REPLACE "^[^:]*:" "" below "${line}")
    string(STRIP "${below}" below)
    separate_arguments(below UNIX_COMMAND "${below}")
    # Only layers of the library itself are compiled here; a shipped framework builds on its
    # own (frameworks/).
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/source/${layer}")
        continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/source/${layer}/*.cpp")
    quorlex_layer_view("${layer}" "${layer};${below}" view exported)
    string(REPLACE "/" "_" id "${layer}")
    set(QUORLEX_LAYER_VIEW_${id} "${view}")
    set(QUORLEX_LAYER_EXPORTED_${id} ${exported})
    if(NOT sources)
        continue()
    endif()
    set(target "quorlex_layer_${id}")
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PRIVATE "${view}")
    if(exported)
        target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/source/include")
    endif()
    target_compile_definitions(${target} PRIVATE QUORLEX_BUILDING=1)
    target_link_libraries(${target} PUBLIC quorlex_dependencies)
    # Each layer links the layers below it that have objects of their own.
    foreach(lower IN LISTS below)
        string(REPLACE "/" "_" lower_id "${lower}")
        if(TARGET quorlex_layer_${lower_id})
            target_link_libraries(${target} PUBLIC quorlex_layer_${lower_id})
        endif()
    endforeach()
    list(APPEND QUORLEX_LAYER_TARGETS ${target})
endforeach()

# Every layer's objects, lowest first.
set(QUORLEX_LAYER_OBJECTS "")
foreach(target IN LISTS QUORLEX_LAYER_TARGETS)
    list(APPEND QUORLEX_LAYER_OBJECTS "$<TARGET_OBJECTS:${target}>")
endforeach()
