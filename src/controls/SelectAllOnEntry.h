#pragma once

class QLineEdit;

// Entering the box, by mouse or keyboard, selects its whole text, so that typing replaces it.
void selectAllOnEntry(QLineEdit* box);
