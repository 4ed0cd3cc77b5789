# The fuzz targets, one per reader of outside data, and the libraries each
# needs: "<target>:<library>[,<library>...]". Shared by the fuzz build and by
# the replay tests of the ordinary build.
set(SENVOLA_FUZZ_TARGETS
  property_list:senvola_platform_foundation
  string_table:senvola_platform_foundation
  apple_double:senvola_platform_carbon
  resource_fork:senvola_platform_carbon
  alias_record:senvola_platform_carbon
  audio_file:senvola_engine
  plugin_setting:senvola_plugin_framework
  dynamics_setting:senvola_plugins_dynamics
  eq_setting:senvola_plugins_eq_filter
  delay_setting:senvola_plugins_delay
  channel_eq_setting:senvola_eq_channel
  spectrum_eq_setting:senvola_eq_channel
  modulation_setting:senvola_plugins_modulation
  reverb_setting:senvola_plugins_reverb
  metering_setting:senvola_metering
  voice_enhance_setting:senvola_metering
  distortion_setting:senvola_distortion_amp
  filterbank_setting:senvola_eq_filterbank
  document_package:senvola_app_document,senvola_engine
  pluvex_archive:senvola_au_cache
  validator_version:senvola_au_cache
  plugin_listing:senvola_au_cache
  control_ports:senvola_platform_audiounit,senvola_plugin_framework
  editor_messages:senvola_platform_audiounit
  overview_store:senvola_app_document
  overview_samples:senvola_app_document
  network_files:senvola_music_theory
  toolkit_stream:senvola_toolkit_foundation,senvola_toolkit_drawing,senvola_toolkit_images
  sd2_resources:senvola_app_document
  sequencer_overview:senvola_app_document
  older_chunk_file:senvola_app_document
  older_plugin_records:senvola_app_document
  older_document:senvola_app_document,senvola_engine
  drawing_records:senvola_toolkit_drawing,senvola_toolkit_images,senvola_toolkit_geometry,senvola_toolkit_foundation
  png_image:senvola_toolkit_images
  image_record:senvola_toolkit_images
  instance_request:senvola_platform_appkit
  import_conversion:senvola_app_document
  plugin_dict:senvola_app_playback,senvola_app_document,senvola_engine
  sequencer_setting:senvola_app_playback,senvola_app_document,senvola_engine
  plane_records:senvola_toolkit_planes
  index_cache_files:senvola_toolkit_planes
  type1_font:senvola_toolkit_fonts
  bitmap_font:senvola_toolkit_fonts
  mount_table:senvola_app_window_widgets
  model_name:senvola_platform_iokit
  window_state:senvola_app_window_controller
  wave_display_state:senvola_app_window_wave,senvola_app_document,senvola_engine
  pasteboard_file_names:senvola_app_window_lists
  value_text:senvola_toolkit_view_controls
  path_record:senvola_toolkit_views_drawing
  menu_items:senvola_toolkit_views_core
  host_drag_data:senvola_platform_appkit
  au_file_chunk:senvola_platform_quarrix
  ir_description:senvola_reverb_convolution
  convolution_setting:senvola_reverb_convolution
  wah_setting:senvola_eq_wah
  convolution_shell_setting:senvola_reverb_convolution
  response_overview:senvola_reverb_convolution
  guitar_amp_setting:senvola_distortion_amp
  meter_suite_setting:senvola_metering
  ring_modulator_setting:senvola_plugins_modulation
)

# Splits one entry of SENVOLA_FUZZ_TARGETS into a name and a library list.
macro(senvola_fuzz_target_entry entry name_var libs_var)
  string(REPLACE ":" ";" _parts "${entry}")
  list(GET _parts 0 ${name_var})
  list(GET _parts 1 _libs)
  string(REPLACE "," ";" ${libs_var} "${_libs}")
endmacro()

# Runs fuzz/make-seeds into <binary dir>/fuzz-seeds when its inputs change.
function(senvola_fuzz_seeds_target)
  # A tree with both the fuzz targets and the tests makes the seeds once.
  if(TARGET fuzz_seeds)
    return()
  endif()
  set(seeds_dir ${PROJECT_BINARY_DIR}/fuzz-seeds)
  add_custom_command(
    OUTPUT ${seeds_dir}/.made
    COMMAND ${PROJECT_SOURCE_DIR}/fuzz/make-seeds ${seeds_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds_dir}/.made
    DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/make-seeds
            ${PROJECT_SOURCE_DIR}/tests/platform/foundation/data/make_plist_fixtures.py
            ${PROJECT_SOURCE_DIR}/tests/platform/carbon/apple_double_fixture.py
            ${PROJECT_SOURCE_DIR}/tests/toolkit/images/png_fixture.py
    COMMENT "Making the fuzz seeds")
  add_custom_target(fuzz_seeds ALL DEPENDS ${seeds_dir}/.made)
endfunction()
