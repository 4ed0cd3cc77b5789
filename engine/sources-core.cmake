# The engine core: interface, engine object, processing net, files.
set(_core ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_SOURCES
  ${_core}/buffer.cpp
  ${_core}/catalogue.cpp
  ${_core}/engine_globals.cpp
  ${_core}/kestin_engine.cpp
  ${_core}/locks.cpp
  ${_core}/named_object.cpp
  ${_core}/net.cpp
  ${_core}/percent.cpp
  ${_core}/plugin_processor.cpp
  ${_core}/process.cpp
  ${_core}/processors.cpp
  ${_core}/router.cpp
  ${_core}/worker_thread.cpp
)
