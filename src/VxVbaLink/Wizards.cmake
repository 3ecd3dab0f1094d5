# The VBA add-in's "Store to" wizard and "Get from" dialog: their sources and
# the libraries they need, added to the VxVbaLink library. AddinCommands.cpp
# hands them to the menu.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/wizards)
list(APPEND VXVBALINK_WIZARD_SOURCES)
list(APPEND VXVBALINK_WIZARD_DEPENDS vorlex_vbawizards_ui)
