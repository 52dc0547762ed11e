# The templates' and documents' screens and their Word round trip compile on their own, out
# of the app's unity batches: added in the middle of the sorted list, they would shift every
# later batch and rebuild the whole app for a change to this folder alone.
set_source_files_properties(
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/contracte/biblioteca_mea_screen.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/contracte/documente_mele_screen.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/contracte/editare_word.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/contracte/file_picker_helper.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/contracte/word_editor.cpp"
  TARGET_DIRECTORY app
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
