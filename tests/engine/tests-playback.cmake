# Tests of the playback road.
set(_playback_tests ${CMAKE_CURRENT_LIST_DIR})
list(APPEND ENGINE_TEST_SOURCES
  ${_playback_tests}/bounce/bounce_test.cpp
  ${_playback_tests}/bounce/full_scale_runs_test.cpp
  ${_playback_tests}/playlist/playlist_net_test.cpp
  ${_playback_tests}/device/device_node_test.cpp
  ${_playback_tests}/playback/render_allocation_test.cpp
  ${_playback_tests}/../allocation_counter.cpp
  ${_playback_tests}/playback/null_playback_test.cpp
  ${_playback_tests}/playback/bounce_end_to_end_test.cpp
  ${_playback_tests}/output/output_stage_test.cpp
  ${_playback_tests}/output/powr_dither_test.cpp
  ${_playback_tests}/regions/envelope_test.cpp
  ${_playback_tests}/regions/fade_curve_test.cpp
  ${_playback_tests}/regions/region_track_test.cpp
)
list(APPEND ENGINE_TEST_DEPS senvola::sndfile)
