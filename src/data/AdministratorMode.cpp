#include "AdministratorMode.h"

namespace {

bool administratorMode = false;

} // namespace

bool AdministratorMode::isOn() {
    return administratorMode;
}

void AdministratorMode::set(bool on) {
    administratorMode = on;
}
