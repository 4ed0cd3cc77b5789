# Plug-in hosting: loaders and descriptors, the built-in plug-in table and
# library, their host nodes and idle scheduler, and third-party units
# through the unit cache.
set(_plugins ${CMAKE_CURRENT_LIST_DIR}/plugins)
list(APPEND ENGINE_SOURCES
  ${_plugins}/builtin_instance.cpp
  ${_plugins}/builtin_library.cpp
  ${_plugins}/builtin_node.cpp
  ${_plugins}/builtin_table.cpp
  ${_plugins}/host_tables.cpp
  ${_plugins}/idle_scheduler.cpp
  ${_plugins}/loader.cpp
  ${_plugins}/unit_loader.cpp
  ${_plugins}/unit_processor.cpp
)
list(APPEND ENGINE_DEPS senvola_plugin_framework senvola_au_cache senvola_platform_audiounit senvola_platform_foundation)
