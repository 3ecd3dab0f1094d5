# The IDE add-in's "Store to" wizard and "Get from" dialog: their sources and
# the libraries they need, added to the VxVbLink library. AddinCommands.cpp
# hands them to the menu.
list(APPEND VXVBLINK_WIZARD_SOURCES)
list(APPEND VXVBLINK_WIZARD_DEPENDS vorlex_vbwizards_ui)
