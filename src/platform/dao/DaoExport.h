// Symbols of the shared database layer that its users may call.
#pragma once

#define VX_DAO_EXPORT __attribute__((visibility("default")))
