#pragma once

#include <QSqlDatabase>

// An in-memory database with the complete schema and a settings row, opened once per fuzzer
// process: every input works on it and clears what it wrote.
QSqlDatabase fuzzDatabase();
