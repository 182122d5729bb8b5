# The installed package, tested as an outside program sees it: install this
# build tree into a temporary prefix, then configure, build and run
# examples/consumer against that prefix (not the build tree).
#
# Included from tests/datetext/CMakeLists.txt it registers the test; run with
# cmake -P (by that test) it does the work.
if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_test(NAME datetext_installed_consumer
        COMMAND ${CMAKE_COMMAND}
            -DKALENDO_BUILD_DIR=${PROJECT_BINARY_DIR}
            -DKALENDO_CONSUMER_DIR=${PROJECT_SOURCE_DIR}/examples/consumer
            -DKALENDO_WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/installed-consumer
            -DKALENDO_GENERATOR=${CMAKE_GENERATOR}
            -DKALENDO_CXX=${CMAKE_CXX_COMPILER}
            -DKALENDO_CONFIG=$<CONFIG>
            # A sanitized library needs a sanitized program.
            "-DKALENDO_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
            "-DKALENDO_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(datetext_installed_consumer PROPERTIES
        LABELS "datetext;install" TIMEOUT 300)
    return()
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
    endif()
    set(run_output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${KALENDO_WORK_DIR}/prefix)
set(build ${KALENDO_WORK_DIR}/build)
file(REMOVE_RECURSE ${KALENDO_WORK_DIR})

# The library component: libraries, headers and CMake package files, what a
# program that builds against Kalendo needs.
set(config_args)
if(KALENDO_CONFIG)
    set(config_args --config ${KALENDO_CONFIG})
endif()
run(${CMAKE_COMMAND} --install ${KALENDO_BUILD_DIR} --prefix ${prefix} --component library
    ${config_args})

# No package registry and no hint to the build tree: only the prefix.
run(${CMAKE_COMMAND} -S ${KALENDO_CONSUMER_DIR} -B ${build} -G ${KALENDO_GENERATOR}
    -DCMAKE_CXX_COMPILER=${KALENDO_CXX}
    -DCMAKE_BUILD_TYPE=${KALENDO_CONFIG}
    "-DCMAKE_CXX_FLAGS=${KALENDO_CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${KALENDO_LINKER_FLAGS}"
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)

file(STRINGS ${build}/CMakeCache.txt kalendo_dir REGEX "^Kalendo_DIR:")
string(REGEX REPLACE "^Kalendo_DIR:[A-Z]+=" "" kalendo_dir "${kalendo_dir}")
string(FIND "${kalendo_dir}" "${prefix}/" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "the consumer found Kalendo at '${kalendo_dir}', not in ${prefix}")
endif()

run(${CMAKE_COMMAND} --build ${build})

# The program must load the installed library, not the one of the build tree.
find_program(ldd ldd)
if(ldd)
    run(${ldd} ${build}/kalendo_consumer)
    string(REGEX MATCH "libkalendo-datetext[^\n]*" loaded "${run_output}")
    string(FIND "${loaded}" "${prefix}/" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the consumer loads '${loaded}', not the library in ${prefix}")
    endif()
endif()

run(${build}/kalendo_consumer)
message(STATUS "${run_output}")
