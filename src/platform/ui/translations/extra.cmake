# Qt ships no Romanian catalogue for its own controls; ours is compiled by lrelease at build time
# and carried in the resources as ":/i18n/qtbase_ro.qm".
set(veridan_i18n_dir "${CMAKE_CURRENT_BINARY_DIR}/platform_ui_i18n")
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/qtbase_ro.ts" PROPERTIES OUTPUT_LOCATION "${veridan_i18n_dir}")
qt_add_lrelease(platform_ui
  TS_FILES "${CMAKE_CURRENT_LIST_DIR}/qtbase_ro.ts"
  OPTIONS -silent
  QM_FILES_OUTPUT_VARIABLE veridan_qm_files)
qt_add_resources(platform_ui veridan_qt_translations PREFIX /i18n BASE "${veridan_i18n_dir}" FILES ${veridan_qm_files})
