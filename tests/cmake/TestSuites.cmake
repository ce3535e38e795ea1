# Registers a GoogleTest program with CTest as one test per test suite, each running the suite's
# tests in one process (--gtest_filter=Suite.*) under the test launcher. Starting a process, a fresh
# home and, for the application, Qt's fonts and platform costs about 40 ms, which one process per
# test paid three thousand times; the suites hold in any grouping. The program lists its suites
# after every build, so CTest always runs the suites the program has.
set(CORVANE_LIST_TEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(corvane_register_test_suites target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAUNCHER" "ENVIRONMENT")
    set(prefix "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(suites_file "${prefix}_suites.cmake")
    set(include_file "${prefix}_include.cmake")
    add_custom_command(TARGET ${target} POST_BUILD
        BYPRODUCTS ${suites_file}
        COMMAND ${CMAKE_COMMAND}
            -D "EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "LAUNCHER=${arg_LAUNCHER}"
            -D "ENVIRONMENT=${arg_ENVIRONMENT}"
            -D "OUTPUT=${suites_file}"
            -P ${CORVANE_LIST_TEST_SUITES}
        VERBATIM)
    file(WRITE ${include_file}
        "if(EXISTS [==[${suites_file}]==])\n"
        "    include([==[${suites_file}]==])\n"
        "else()\n"
        "    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
