# Checks that every C++ source the repository tracks is as clang-format writes
# it. Run by the format test: cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P.
# The files come from git, so the check covers the whole tree (examples and
# fuzz targets too, which this build does not compile) and nothing generated.
cmake_minimum_required(VERSION 3.25)
find_program(git git)
if(NOT git OR NOT EXISTS ${SOURCE_DIR}/.git)
    message(STATUS "not a git checkout: nothing to check")
    return()
endif()
execute_process(COMMAND ${git} ls-files -- "*.cpp" "*.h"
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "git ls-files failed (${result})")
endif()
string(REPLACE "\n" ";" files "${files}")
list(FILTER files EXCLUDE REGEX "^$")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above")
endif()
