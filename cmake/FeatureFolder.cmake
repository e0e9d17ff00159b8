# A feature folder holds presenters and domain code (QtCore only) and their
# windows, the files named *Window.{h,cpp}. Every .cpp of the folder joins one
# of the two libraries: <name> and <name>_views.
function(pc_feature_folder name)
  cmake_parse_arguments(arg "" "" "LINKS;VIEW_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(views ${sources})
  list(FILTER sources EXCLUDE REGEX "Window\\.(cpp|h)$")
  list(FILTER views INCLUDE REGEX "Window\\.(cpp|h)$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PC_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC pc_flags Qt6::Core db app_core core ${arg_LINKS})
  # Tables of rows leave out what keeps its default.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  if(views)
    add_library(${name}_views STATIC ${views})
    target_link_libraries(${name}_views PUBLIC ${name} core_views app_views Qt6::Widgets ${arg_VIEW_LINKS})
  endif()
endfunction()

# The tests of a feature folder: every tst_*.cpp is a test program on the
# embedded database; tst_*_views.cpp open the windows offscreen and save
# screenshots into <build>/screenshots. The folder's *.h go to every program.
function(pc_feature_tests name)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(test ${tests})
    get_filename_component(program ${test} NAME_WE)
    add_executable(${program} ${test} ${support})
    if(program MATCHES "_views$")
      target_link_libraries(${program} PRIVATE ${name}_views app_testing test_support Qt6::Test Qt6::Widgets)
      target_compile_definitions(${program} PRIVATE SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    else()
      target_link_libraries(${program} PRIVATE ${name} app_testing test_support Qt6::Test)
    endif()
    add_test(NAME ${name}_${program} COMMAND ${program})
    if(program MATCHES "_views$")
      set_tests_properties(${name}_${program} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endforeach()
endfunction()
