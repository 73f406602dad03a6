# Build conventions shared by every target of the suite.

add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600
                        NOMINMAX)
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-unused-parameter>)
if(TOV_WERROR)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
endif()
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()
# One include root: every header is named by its path from the top of the
# source tree ("engine/archive/ArcHelper.h"), generated headers by their path
# from the top of the build tree ("servers/contract/BxTreeContract.h").
include_directories(${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
# Nothing but system DLLs at run time.
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR} -I${CMAKE_BINARY_DIR}")
# windres names no included file by itself: its preprocessor writes them, so
# a change to an included .rc or header rebuilds the resources.
set(CMAKE_DEPFILE_FLAGS_RC
    "--preprocessor-arg=-MD --preprocessor-arg=-MT<DEP_TARGET> --preprocessor-arg=-MF<DEP_FILE>")

# Wine's IDL files (for widl imports of the system interfaces) and stdole2.tlb.
find_path(TOV_WINE_IDL_DIR objidl.idl PATHS /usr/include/wine/wine/windows NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(TOV_STDOLE_DIR stdole2.tlb PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TOV_WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)

# The program folder, laid out as an installed copy.
set(TOV_DIST_DIR ${CMAKE_BINARY_DIR}/dist/Tovanel)
file(MAKE_DIRECTORY ${TOV_DIST_DIR} ${TOV_DIST_DIR}/Orbelin ${TOV_DIST_DIR}/Rules ${TOV_DIST_DIR}/Logs)

# tov_deliverable(target [SUBDIR dir]): puts a deliverable into the program folder.
function(tov_deliverable target)
    cmake_parse_arguments(A "" "SUBDIR" "" ${ARGN})
    set(out ${TOV_DIST_DIR})
    if(A_SUBDIR)
        set(out ${TOV_DIST_DIR}/${A_SUBDIR})
    endif()
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${out}
        LIBRARY_OUTPUT_DIRECTORY ${out}
        PREFIX "")
    set_property(GLOBAL APPEND PROPERTY TOV_DELIVERABLES ${target})
endfunction()

# tov_dist_files(SUBDIR dir FILES f...): data files shipped in the program folder.
function(tov_dist_files)
    cmake_parse_arguments(A "" "SUBDIR" "FILES" ${ARGN})
    foreach(f IN LISTS A_FILES)
        get_filename_component(name ${f} NAME)
        configure_file(${f} ${TOV_DIST_DIR}/${A_SUBDIR}/${name} COPYONLY)
    endforeach()
endfunction()

# tov_widl(OUT_VAR idl): header, _i.c and type library from an IDL file.
function(tov_widl out_var idl)
    get_filename_component(base ${idl} NAME_WE)
    get_filename_component(abs ${idl} ABSOLUTE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
    add_custom_command(
        OUTPUT ${dir}/${base}.h ${dir}/${base}_i.c ${dir}/${base}.tlb
        COMMAND ${TOV_WIDL} -m32 --win32 -I${TOV_WINE_IDL_DIR} -L${TOV_STDOLE_DIR}
                -h -H ${dir}/${base}.h ${abs}
        COMMAND ${TOV_WIDL} -m32 --win32 -I${TOV_WINE_IDL_DIR} -L${TOV_STDOLE_DIR}
                -u -U ${dir}/${base}_i.c ${abs}
        COMMAND ${TOV_WIDL} -m32 --win32 -I${TOV_WINE_IDL_DIR} -L${TOV_STDOLE_DIR}
                -t -T ${dir}/${base}.tlb ${abs}
        DEPENDS ${abs}
        COMMENT "widl ${base}.idl")
    set(${out_var} ${dir}/${base}.h ${dir}/${base}_i.c ${dir}/${base}.tlb PARENT_SCOPE)
endfunction()

function(tov_install_program_folder)
    get_property(targets GLOBAL PROPERTY TOV_DELIVERABLES)
    add_custom_target(program_folder ALL DEPENDS ${targets})
endfunction()

# tov_windowless(target...): libraries that never show a window (the engine,
# the servers, the framework's core, the application base). The headers of
# the framework's window half refuse to compile in them
# (platform/framework/window/WindowHalf.h); tools/check-layout checks the
# rest of the layers.
function(tov_windowless)
    foreach(target IN LISTS ARGN)
        target_compile_definitions(${target} PRIVATE TOV_WINDOWLESS)
    endforeach()
endfunction()
