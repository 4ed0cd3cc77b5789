# The engine core: interface, engine object, processing net, files.
set(_core ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_SOURCES
  ${_core}/buffer.cpp
  ${_core}/catalogue.cpp
  ${_core}/engine_globals.cpp
  ${_core}/engine_interface.cpp
  ${_core}/kestin_engine.cpp
  ${_core}/locks.cpp
  ${_core}/named_object.cpp
  ${_core}/net.cpp
  ${_core}/non_finite_scrub.cpp
  ${_core}/percent.cpp
  ${_core}/plugin_processor.cpp
  ${_core}/process.cpp
  ${_core}/processors.cpp
  ${_core}/resampler.cpp
  ${_core}/router.cpp
  ${_core}/scale.cpp
  ${_core}/worker_thread.cpp
)
list(APPEND ENGINE_SOURCES
  ${_core}/files/aiff.cpp
  ${_core}/files/async_io.cpp
  ${_core}/files/audio_file.cpp
  ${_core}/files/caf.cpp
  ${_core}/files/file_header.cpp
  ${_core}/files/header_writing.cpp
  ${_core}/files/sample_convert.cpp
  ${_core}/files/sd2.cpp
  ${_core}/files/sector_cache.cpp
  ${_core}/files/wave.cpp
)
list(APPEND ENGINE_DEPS senvola_platform_carbon)
list(APPEND ENGINE_PRIVATE_DEPS senvola_platform_threads)
