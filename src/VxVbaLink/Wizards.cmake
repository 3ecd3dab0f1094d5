# The VBA add-in's "Store to" wizard and "Get from" dialog: their sources and
# the libraries they need, added to the VxVbaLink library. AddinCommands.cpp
# hands them to the menu.
list(APPEND VXVBALINK_WIZARD_SOURCES)
list(APPEND VXVBALINK_WIZARD_DEPENDS)
