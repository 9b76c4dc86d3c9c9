# The fuzz build compiles src again with the sanitizers, as a unity build (files of a library
# compiled together in batches). A file whose file-local names meet another file's in a batch is
# compiled on its own: those are marked once every folder is read (the end of the top folder).
set(CMAKE_UNITY_BUILD ON)
set(fuzz_unity_apart
  src/browsing/JoinPages.cpp
  src/browsing/NumberLinks.cpp
  src/statistics/InventorIpcAnalysis.cpp
  src/statistics/YearTable.cpp
  src/viewer/DescriptionText.cpp
)
function(tovrin_fuzz_unity_apart)
  foreach(f ${fuzz_unity_apart})
    get_filename_component(dir ${CMAKE_SOURCE_DIR}/${f} DIRECTORY)
    set(scope ${CMAKE_SOURCE_DIR}/src)
    if(EXISTS ${dir}/CMakeLists.txt)
      set(scope ${dir})
    endif()
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${scope} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tovrin_fuzz_unity_apart)
