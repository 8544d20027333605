# A source saved during a build is built by the next one, even if it was saved while its own
# compile ran. make rebuilds what is older than its sources, and an object written after
# that save would be newer than it: each object is dated instead when its compile began
# (cmake/compile-dated-at-its-start). A launcher of the user's own, such as ccache, runs
# inside that one. Included before any target is made, which takes the launcher as it is made.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/compile-dated-at-its-start ${CMAKE_CXX_COMPILER_LAUNCHER})
