# Writes a small tree with one include of each forbidden kind beside allowed ones, runs the
# check on it and expects exactly those faults.
#
#   cmake -DCHECK=<CheckIncludeDirection.cmake> -DWORK=<scratch folder> -P IncludeDirectionFixture.cmake

cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE ${WORK})

function(write path)
    list(JOIN ARGN "\n" text)
    file(WRITE ${WORK}/${path} "#pragma once\n${text}\n")
endfunction()

# Allowed: a folder reaches what the folders below it reach, and the module's front uses all.
write(CorvaneCore/base/Error.h "#include <string>")
write(CorvaneCore/cards/Card.h "#include \"CorvaneCore/base/Error.h\"")
write(CorvaneCore/board/Fine.h "#include \"CorvaneCore/base/Error.h\"" "#include \"CorvaneCore/ranges/Range.h\"")
write(CorvaneCore/ranges/Range.h "#include \"CorvaneCore/cards/Card.h\"")
write(CorvanePersistence/Front.h "#include \"CorvanePersistence/startup/Start.h\"")
write(CorvanePersistence/library/Record.h "#include \"CorvanePersistence/store/Store.h\"")
write(Corvane/platform/Adapter.h "#include <QObject>" "#include \"CorvanePersistence/Front.h\"")
write(Corvane/app/Service.h "#include <QObject>" "#include \"Corvane/platform/Adapter.h\"")
write(Corvane/app/menu/Bar.h "#include \"Corvane/app/Service.h\"")
write(Corvane/app/window/Shape.h "#include \"Corvane/app/Service.h\"")
write(Corvane/updates/Offer.h "#include \"Corvane/app/menu/Bar.h\"" "#include \"Corvane/app/window/Shape.h\"")
write(Corvane/spots/Document.h "#include \"Corvane/app/Service.h\"" "#include \"Corvane/analysis/Totals.h\"")
write(Corvane/analysis/Totals.h "#include \"Corvane/app/Service.h\"")
write(Corvane/components/design/Button.h "#include \"Corvane/spots/Document.h\"")
write(Corvane/views/main/Window.h "#include \"Corvane/views/home/Page.h\"" "#include \"Corvane/spots/Document.h\"")
write(Corvane/views/settings/Pane.h "#include \"Corvane/views/settings/Window.h\"")
write(Corvane/views/settings/Window.h "#include \"Corvane/views/settings/Context.h\"")
write(tests/CorvanePersistence/store/StoreTests.cpp "#include \"CorvaneCore/cards/Card.h\""
      "#include \"tests/CorvaneCore/support/Text.h\"")

# Forbidden, one of each kind.
write(CorvaneCore/cards/Deck.h "#include \"CorvaneCore/board/Fine.h\"")
write(CorvanePersistence/startup/Start.h "#include \"CorvanePersistence/Front.h\"")
write(CorvanePersistence/store/Store.h "#include <QString>" "#include \"CorvanePersistence/library/Record.h\"")
write(CorvaneCore/misc/Loose.h "#include <vector>")
write(Corvane/analysis/Pipeline.h "#include \"Corvane/spots/Document.h\"")
write(Corvane/app/Bus.h "#include \"Corvane/app/menu/Bar.h\"")
write(Corvane/app/window/Scene.h "#include \"Corvane/app/menu/Bar.h\"")
write(Corvane/views/home/Page.h "#include \"Corvane/components/design/Button.h\"" "#include \"Corvane/views/main/Window.h\"")
write(CorvaneCore/ranges/Parser.h "#include \"Range.h\"")
write(Corvane/views/settings/Context.h "#include \"Corvane/views/settings/Pane.h\"")
write(Corvane/views/settings/Window.cpp "#include \"Corvane/views/settings/Pane.h\"")
write(tests/CorvaneCore/support/Text.h "#include \"CorvanePersistence/store/Store.h\""
      "#include \"tests/CorvanePersistence/store/Fixture.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(output "${out}${err}")

set(expected
    "CorvaneCore/cards/Deck.h includes CorvaneCore/board/Fine.h: CorvaneCore/cards may not include CorvaneCore/board, which is not below it"
    "CorvanePersistence/startup/Start.h includes CorvanePersistence/Front.h: CorvanePersistence/startup may not include CorvanePersistence,"
    "CorvanePersistence/store/Store.h includes <QString>: only Corvane includes Qt"
    "CorvanePersistence/store/Store.h includes CorvanePersistence/library/Record.h: CorvanePersistence/store may not include CorvanePersistence/library"
    "CorvaneCore/misc/Loose.h: its folder CorvaneCore/misc has no place"
    "CorvaneCore/ranges/Parser.h includes \"Range.h\": an include names the path from the module"
    "tests/CorvaneCore/support/Text.h includes CorvanePersistence/store/Store.h: a module's tests may not include a module above it"
    "tests/CorvaneCore/support/Text.h includes tests/CorvanePersistence/store/Fixture.h: only the tests"
    "Corvane/analysis/Pipeline.h includes Corvane/spots/Document.h: Corvane/analysis may not include Corvane/spots, which is not below it"
    "Corvane/views/home/Page.h includes Corvane/views/main/Window.h: Corvane/views/home may not include Corvane/views/main, which is not below it"
    "Corvane/app/Bus.h includes Corvane/app/menu/Bar.h: Corvane/app may not include Corvane/app/menu, which is not below it"
    "Corvane/app/window/Scene.h includes Corvane/app/menu/Bar.h: Corvane/app/window may not include Corvane/app/menu, which is not below it"
    "Corvane/views/settings/Pane and Corvane/views/settings/Window include each other"
    "13 include(s) against the folder order in 30 files")
set(missing "")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        list(APPEND missing "${line}")
    endif()
endforeach()
if(result EQUAL 0 OR missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "the check missed faults of the fixture (exit ${result}):\n  ${text}\nit said:\n${output}")
endif()
message(STATUS "the check found each of the fixture's 13 faults and nothing else")
