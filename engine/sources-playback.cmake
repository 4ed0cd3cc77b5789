# The playback road: regions, device node, playlist net, devices, dither,
# bounce and CD audio.
set(_playback ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_SOURCES
  ${_playback}/bounce/direct_mapped_reader.cpp
  ${_playback}/bounce/engine_bounce.cpp
  ${_playback}/bounce/full_scale_runs.cpp
  ${_playback}/device/adaption.cpp
  ${_playback}/device/adaption_loader.cpp
  ${_playback}/device/device_node.cpp
  ${_playback}/output/output_stage.cpp
  ${_playback}/playlist/playlist_net.cpp
  ${_playback}/output/powr_dither.cpp
  ${_playback}/regions/automation_region.cpp
  ${_playback}/regions/channel_map.cpp
  ${_playback}/regions/envelope.cpp
  ${_playback}/regions/fade_curve.cpp
  ${_playback}/regions/file_region.cpp
  ${_playback}/regions/region.cpp
  ${_playback}/regions/region_list.cpp
  ${_playback}/regions/region_track.cpp
  ${_playback}/regions/track_gain.cpp
)
list(APPEND ENGINE_DEPS senvola_platform_coreaudio)
