# Helpers shared by every folder of the build.

# nb_add_library(NAME [LIBS ...])
# One static library from every source below the calling folder (main.cpp excluded).
function(nb_add_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    nb_moc(mocs ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc ${headers})
    add_library(${name} STATIC ${sources} ${mocs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}
                                             UNITY_BUILD ${NB_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# nb_moc(OUT DIR FILE...)
# Runs moc on each file alone, without the headers it includes: following them through
# Qt's is nearly all of moc's time, and a meta-object needs nothing of them (so a class
# declaration must not hang on a macro). A header NAME.h gives DIR/moc_NAME.cpp (next to
# nothing, and no note, for a header without a Q_OBJECT), and all of those compile as one unit,
# DIR/mocs.cpp; a source NAME.cpp gives DIR/NAME.moc, which it includes at its end (DIR
# is on the include path then). OUT is the list of the sources to add to the target.
function(nb_moc out dir)
    set(outputs)
    set(includes)
    foreach(file ${ARGN})
        get_filename_component(base ${file} NAME_WE)
        if(file MATCHES "\\.h$")
            set(output ${dir}/moc_${base}.cpp)
            file(RELATIVE_PATH include ${PROJECT_SOURCE_DIR} ${file})
            set(options -f ${include})
            string(APPEND includes "#include \"moc_${base}.cpp\"\n")
        else()
            set(output ${dir}/${base}.moc)
            set(options)
        endif()
        add_custom_command(OUTPUT ${output}
            COMMAND Qt6::moc --no-notes ${options} ${file} -o ${output}
            DEPENDS ${file} Qt6::moc
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()
    # Made before the target compiles, compiled only through what includes them; only
    # uic's scan is left to CMake's autogen, and it need not read them.
    set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON SKIP_AUTOGEN ON)
    if(includes)
        file(CONFIGURE OUTPUT ${dir}/mocs.cpp CONTENT "// Generated: the meta-objects of the headers.\n${includes}")
        set_source_files_properties(${dir}/mocs.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_AUTOGEN ON)
        list(APPEND outputs ${dir}/mocs.cpp)
    endif()
    set(${out} ${outputs} PARENT_SCOPE)
endfunction()

# nb_add_tests(LIBS ... [SHARDS NAME=N ...])
# The tst_*.cpp of the calling folder make one QtTest program, FOLDER_tests, compiled
# in units of up to six files (NB_UNITY_BUILD); each test is registered with CTest as
# FOLDER_tst_NAME, which runs `FOLDER_tests tst_NAME`. A tst_*_xvfb.cpp test runs on its
# own Xvfb server (see nb_add_xvfb_test).
# SHARDS: a long test tst_NAME runs as N CTest tests (FOLDER_tst_NAME_1ofN...), each
# with every N-th of its test functions (NB_TEST_SHARD), so they run side by side.
function(nb_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS;SHARDS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(target ${folder}_tests)
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    nb_moc(mocs ${moc_dir} ${tests})
    add_executable(${target} ${tests} ${mocs})
    target_include_directories(${target} PRIVATE ${moc_dir})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} nb_testsupport Qt6::Test)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                                               UNITY_BUILD ${NB_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 6)
    set(environment "QT_QPA_PLATFORM=offscreen;NB_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};NIMBREL_DATA_DIR=${PROJECT_BINARY_DIR}/data/")
    foreach(test_source ${tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        set(shares 1)
        foreach(shard ${ARG_SHARDS})
            if(shard MATCHES "^${test_name}=([0-9]+)$")
                set(shares ${CMAKE_MATCH_1})
            endif()
        endforeach()
        foreach(share RANGE 1 ${shares})
            set(name ${folder}_${test_name})
            set(share_environment ${environment})
            if(shares GREATER 1)
                set(name ${name}_${share}of${shares})
                list(APPEND share_environment "NB_TEST_SHARD=${share}/${shares}")
            endif()
            if(test_name MATCHES "_xvfb$")
                add_test(NAME ${name}
                    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/common/run_qtest_under_xvfb.sh $<TARGET_FILE:${target}> ${test_name})
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb)
            else()
                add_test(NAME ${name} COMMAND ${target} ${test_name})
            endif()
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${share_environment}" TIMEOUT 300)
        endforeach()
    endforeach()
endfunction()

# nb_add_xvfb_test(NAME SCRIPT [ARGS...])
# A script that drives a program on its own Xvfb server; a tool it lacks fails it.
# Such tests run one at a time: servers started together race for a display.
function(nb_add_xvfb_test name script)
    add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES
        RESOURCE_LOCK xvfb
        ENVIRONMENT "NIMBREL_DATA_DIR=${PROJECT_BINARY_DIR}/data/"
        TIMEOUT 300)
endfunction()

# nb_pyqt6_inputs(OUT MODULE...)
# The installed PyQt6 files a generator reads for the modules: their SIP files and stubs.
function(nb_pyqt6_inputs out)
    set(inputs)
    foreach(module ${ARGN})
        file(GLOB module_sip ${NB_PYQT6_BINDINGS_DIR}/${module}/*.sip)
        list(APPEND inputs ${module_sip} ${NB_PYQT6_STUBS_DIR}/${module}.pyi)
    endforeach()
    set(${out} ${inputs} PARENT_SCOPE)
endfunction()
