#pragma once

/// The plugin's version, the one place it is set: CMake's project() takes it from here (cmake/project_version.cmake),
/// and a release is named after it.
#define TAVRIN_VERSION "1.1.0"
