#pragma once

#include <QtGlobal>

// The memory the process holds from the system, in bytes, once the allocator has handed back
// what it only keeps as a cache (the sanitizer's quarantine among it), so that two readings
// compare what the program itself keeps.
qint64 residentBytes();
