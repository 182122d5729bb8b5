# bench_datetext: the date text library beside its peers (build it in Release).
# Peers that are not installed are left out; bench/ratios marks them n/a.
add_executable(bench_datetext
    ${CMAKE_CURRENT_LIST_DIR}/bench_datetext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/datefloor.h
    ${CMAKE_CURRENT_LIST_DIR}/datefloor.cpp
)
target_link_libraries(bench_datetext PRIVATE Kalendo::DateText benchmark::benchmark
                      kalendo_warnings)

find_path(KALENDO_HINNANT_DATE_INCLUDE_DIR date/date.h)
if(KALENDO_HINNANT_DATE_INCLUDE_DIR)
    # Header-only use: parsing needs no time zone database.
    target_include_directories(bench_datetext SYSTEM PRIVATE ${KALENDO_HINNANT_DATE_INCLUDE_DIR})
    target_compile_definitions(bench_datetext PRIVATE KALENDO_BENCH_HINNANT)
else()
    message(STATUS "bench_datetext: date/date.h not found, date::parse left out")
endif()

if(NOT TARGET Qt6::Core)
    find_package(Qt6 COMPONENTS Core QUIET)
endif()
if(TARGET Qt6::Core)
    target_link_libraries(bench_datetext PRIVATE Qt6::Core)
    target_compile_definitions(bench_datetext PRIVATE KALENDO_BENCH_QT)
else()
    message(STATUS "bench_datetext: Qt6::Core not found, QDate left out")
endif()

find_package(ICU COMPONENTS uc i18n QUIET)
if(ICU_FOUND)
    target_link_libraries(bench_datetext PRIVATE ICU::i18n ICU::uc)
    target_compile_definitions(bench_datetext PRIVATE KALENDO_BENCH_ICU)
else()
    message(STATUS "bench_datetext: ICU not found, icu::SimpleDateFormat left out")
endif()
