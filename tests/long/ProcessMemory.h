#pragma once

#include <QtGlobal>

// The memory the program keeps, in bytes, for comparing two moments of one run. Normally the
// process's resident size once the allocator has handed back its free pages; under the address
// sanitizer, whose shadow memory and quarantine make the resident size grow without the program
// keeping anything, the bytes the program has allocated and not freed.
qint64 residentBytes();
