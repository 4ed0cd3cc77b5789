# Tests of the engine core: interface, engine object, processing net, files.
set(_core ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_TEST_SOURCES
  ${_core}/concurrency_test.cpp
  ${_core}/faders_test.cpp
  ${_core}/files/audio_files_test.cpp
  ${_core}/files/real_world_files_test.cpp
  ${_core}/files/sample_convert_test.cpp
  ${_core}/files/sector_cache_test.cpp
  ${_core}/graph_test.cpp
  ${_core}/interface_test.cpp
  ${_core}/locks_worker_test.cpp
  ${_core}/processing_test.cpp
  ${_core}/resampler_test.cpp
  ${_core}/scale_test.cpp
  ${_core}/transport_test.cpp
)
list(APPEND ENGINE_TEST_DEPS senvola::sndfile)
# Plug-in hosting.
list(APPEND ENGINE_TEST_SOURCES
  ${_core}/plugins/builtin_node_test.cpp
  ${_core}/plugins/builtin_table_test.cpp
  ${_core}/plugins/catalogue_test.cpp
  ${_core}/plugins/loaders_test.cpp
  ${_core}/plugins/plugins_end_to_end_test.cpp
  ${_core}/plugins/unit_faders_test.cpp
  ${_core}/plugins/unit_loader_test.cpp
  ${_core}/plugins/unit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../plugin-framework/gain_test_plugin.cpp
)
