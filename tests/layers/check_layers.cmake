# Fails when an include runs against the layers: core/ uses the standard library alone (no Qt,
# nothing of gui/ or cli/), cli/ knows no gui/, and gui/ui/, the window layer, knows none of the
# dialogs, controls or resources built on it.
#   cmake -DROOT=<source folder> -P check_layers.cmake
set(rules
    "core|#include[ \t]*[<\"](Q[A-Za-z]*[>/]|gui/|cli/)"
    "cli|#include[ \t]*[<\"](Q[A-Za-z]*[>/]|gui/)"
    "gui/ui|#include[ \t]*\"gui/(app|controls|settings|about|res)/")
set(failures "")
foreach(rule ${rules})
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(SUBLIST parts 1 -1 pattern)
    string(REPLACE ";" "|" pattern "${pattern}")
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} lines REGEX "${pattern}")
        foreach(line ${lines})
            file(RELATIVE_PATH name ${ROOT} ${source})
            string(APPEND failures "${name}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "includes against the layers:\n${failures}")
endif()
