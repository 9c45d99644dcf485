#pragma once

#include <QString>

class QWidget;

// The administrator password's key derivation, which takes most of a second, run off the
// engine's thread while the windows wait (with a progress box over `parent` past half a second).
namespace PasswordKeyDerivation {

bool matches(QWidget* parent, const QString& stored, const QString& typed);
QString hashed(QWidget* parent, const QString& plain);

} // namespace PasswordKeyDerivation
