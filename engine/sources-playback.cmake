# The playback road: regions, device node, playlist net, devices, dither,
# bounce and CD audio.
set(_playback ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_SOURCES
  ${_playback}/output/output_stage.cpp
  ${_playback}/output/powr_dither.cpp
  ${_playback}/regions/envelope.cpp
  ${_playback}/regions/fade_curve.cpp
)
