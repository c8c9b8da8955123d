# The Python module fdpreserve._core (src/python/) and the package around it
# (python/fdpreserve/), assembled in BUILD/python/fdpreserve so that the
# tests import it from there; built when pybind11 and the Python headers are
# found (Debian: pybind11-dev, python3-dev). setup.py builds the same target
# for `pip install .`. Included from the top-level CMakeLists.txt.
#
# Python3_EXECUTABLE picks the interpreter (the presets name Debian's
# /usr/bin/python3, whose packages the tests use).

find_package(Python3 3.8 COMPONENTS Interpreter Development.Module QUIET)
if(Python3_FOUND)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()
if(NOT Python3_FOUND OR NOT pybind11_FOUND)
  message(STATUS "fdpreserve: no Python module (needs Python 3 headers and pybind11)")
  if(FDPRESERVE_PYTHON_REQUIRED)
    message(FATAL_ERROR "the Python module needs Python 3 headers and pybind11")
  endif()
  return()
endif()

set(FDPRESERVE_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)
pybind11_add_module(fdpreserve_python MODULE NO_EXTRAS
  src/python/convert.cc
  src/python/module.cc)
target_link_libraries(fdpreserve_python PRIVATE fdpreserve_core fdpreserve_exercise)
set_target_properties(fdpreserve_python PROPERTIES
  OUTPUT_NAME _core
  LIBRARY_OUTPUT_DIRECTORY ${FDPRESERVE_PYTHON_DIR}/fdpreserve)

# The package's Python files beside the module, copied again when they change.
file(GLOB FDPRESERVE_PYTHON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/fdpreserve/*.py)
set(FDPRESERVE_PYTHON_COPIES)
foreach(source ${FDPRESERVE_PYTHON_SOURCES})
  get_filename_component(name ${source} NAME)
  set(copy ${FDPRESERVE_PYTHON_DIR}/fdpreserve/${name})
  add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     DEPENDS ${source} VERBATIM)
  list(APPEND FDPRESERVE_PYTHON_COPIES ${copy})
endforeach()
add_custom_target(fdpreserve_python_package ALL DEPENDS ${FDPRESERVE_PYTHON_COPIES})
add_dependencies(fdpreserve_python fdpreserve_python_package)

if(FDPRESERVE_TESTS)
  # The package's tests (tests/python), with pytest and hypothesis of the
  # same interpreter; they compare with the programs of this build.
  add_test(NAME python_tests
           COMMAND ${Python3_EXECUTABLE} -m pytest -q -p no:cacheprovider
                   ${PROJECT_SOURCE_DIR}/tests/python)
  set_tests_properties(python_tests PROPERTIES
    ENVIRONMENT "PYTHONPATH=${FDPRESERVE_PYTHON_DIR};PYTHONDONTWRITEBYTECODE=1;FDPRESERVE_EXPLAIN=$<TARGET_FILE:fdpreserve-explain>;FDPRESERVE_EXERCISE=$<TARGET_FILE:fdpreserve-exercise>;FDPRESERVE_GEN=$<$<TARGET_EXISTS:fdpreserve_gen>:$<TARGET_FILE:fdpreserve_gen>>;FDPRESERVE_EXAMPLES=${PROJECT_SOURCE_DIR}/examples")
endif()
