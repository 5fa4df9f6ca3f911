#pragma once

#include <string>

/// How many copies of the library of this file name the process has mapped now, as /proc/self/maps lists them: 0
/// once the library is closed and the system has really unmapped it. The copies are removed once open, so the
/// system marks their mappings "(deleted)".
int mappedCopiesOf(const std::string &fileName);
