#pragma once

// The framework's version, where its 0.10 headers keep it.
#define ENDSTONE_VERSION_MAJOR 0
#define ENDSTONE_VERSION_MINOR 10
// The release whose headers the stand-in mirrors.
#define ENDSTONE_VERSION_PATCH 18
#ifndef ENDSTONE_VERSION
#define ENDSTONE_VERSION "0.10.18"
#endif

// Tests build fixture plugins that claim another API version.
#ifndef ENDSTONE_API_VERSION
#define ENDSTONE_API_VERSION "0.10"
#endif
