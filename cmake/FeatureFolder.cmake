# A feature folder holds presenters and domain code (QtCore only) and their
# windows, the files named *Window.{h,cpp}. Every .cpp of the folder joins one
# of its libraries: <name> and <name>_views. A library links the shared
# layers below its own (db, app_core, core; app_views, core_views).
#   LIBRARY <target>   the presenter library's name when it is not <name>
#   VIEWS <base...>    further widget files, named otherwise
#   PRESENTERS <base...>  *Window files without widgets
#   TESTING <base...>  test doubles, built as <name>_testing
#   EXCLUDE <base...>  files another target builds
#   LINKS, VIEW_LINKS  further libraries of the two; PRIVATE may stand among them
# A base name covers all its files (.cpp, .h, .qrc).
function(pc_feature_folder name)
  cmake_parse_arguments(arg "" "LIBRARY" "LINKS;VIEW_LINKS;VIEWS;PRESENTERS;TESTING;EXCLUDE" ${ARGN})
  set(library ${name})
  if(arg_LIBRARY)
    set(library ${arg_LIBRARY})
  endif()
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(sources "")
  set(views "")
  set(testing "")
  foreach(file ${files})
    get_filename_component(base ${file} NAME_WE)
    if(base IN_LIST arg_EXCLUDE)
      continue()
    elseif(base IN_LIST arg_TESTING)
      list(APPEND testing ${file})
    elseif(base IN_LIST arg_VIEWS OR (base MATCHES "Window$" AND NOT base IN_LIST arg_PRESENTERS))
      list(APPEND views ${file})
    else()
      list(APPEND sources ${file})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()

  set(layers db app_core core)
  list(FIND layers ${library} below)
  list(SUBLIST layers 0 ${below} layers)
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${PC_SOURCE_DIR}/src)
  target_link_libraries(${library} PUBLIC pc_flags Qt6::Core ${layers} ${arg_LINKS})
  # Tables of rows leave out what keeps its default.
  target_compile_options(${library} PRIVATE -Wno-missing-field-initializers)

  if(views)
    set(view_layers app_views core_views)
    list(FIND view_layers ${name}_views below)
    list(SUBLIST view_layers 0 ${below} view_layers)
    add_library(${name}_views STATIC ${views})
    target_link_libraries(${name}_views PUBLIC ${library} ${view_layers} Qt6::Widgets ${arg_VIEW_LINKS})
  endif()
  if(testing)
    add_library(${name}_testing STATIC ${testing})
    target_link_libraries(${name}_testing PUBLIC ${library} Qt6::Test)
  endif()
endfunction()

# The tests of a feature folder: every tst_*.cpp is a test program on the
# embedded database; tst_*_views.cpp open the windows offscreen and save
# screenshots (test_screenshots). The folder's *.h go to every program.
function(pc_feature_tests name)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(test ${tests})
    get_filename_component(program ${test} NAME_WE)
    add_executable(${program} ${test} ${support})
    if(program MATCHES "_views$")
      target_link_libraries(${program} PRIVATE ${name}_views app_testing test_support test_screenshots Qt6::Test
                                               Qt6::Widgets)
    else()
      target_link_libraries(${program} PRIVATE ${name} app_testing test_support Qt6::Test)
    endif()
    add_test(NAME ${name}_${program} COMMAND ${program})
    if(program MATCHES "_views$")
      set_tests_properties(${name}_${program} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endforeach()
endfunction()
