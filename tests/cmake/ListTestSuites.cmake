# Run at build time by corvane_register_test_suites: asks a GoogleTest program for its tests and
# writes one CTest test per suite into OUTPUT. The suite's number of tests is its cost, so a run
# starts the long suites first.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${LAUNCHER} ${EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_|/DISABLED_")
            set(suite "")
        else()
            list(APPEND suites "${suite}")
            set(count_${suite} 0)
        endif()
    elseif(suite AND line MATCHES "^  [A-Za-z0-9_/]+")
        if(NOT line MATCHES "^  DISABLED_")
            math(EXPR count_${suite} "${count_${suite}} + 1")
        endif()
    endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
    if(count_${suite} EQUAL 0)
        continue()
    endif()
    string(APPEND script
        "add_test([==[${suite}]==] [==[${LAUNCHER}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==] COST ${count_${suite}})\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")
