# A source saved during a build is built by the next one, even one saved while its own compile
# ran: make compiles an object again only where a source is newer than it, and an object
# written after that save is not. Each object is dated instead when its compile began
# (cmake/compile-dated-at-its-start). A launcher of the user's own (CMAKE_CXX_COMPILER_LAUNCHER,
# such as ccache) runs inside it. Included before any target is made: a target takes the
# launcher as it is made.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/compile-dated-at-its-start ${CMAKE_CXX_COMPILER_LAUNCHER})
