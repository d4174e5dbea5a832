#pragma once

// The engine and its plug-ins are built with hidden visibility; only what carries this mark is
// reachable from the launcher, the plug-ins and the application library.
#define VX_EXPORT __attribute__((visibility("default")))
