#include "PasswordKeyDerivation.h"

#include "AdministratorPassword.h"
#include "ReportProgress.h"

namespace PasswordKeyDerivation {

namespace {

void derive(QWidget* parent, const std::function<void()>& work) {
    ReportProgress(parent, QStringLiteral("Administrator password"),
                   QStringLiteral("Checking the password..."))
        .run(work);
}

} // namespace

bool matches(QWidget* parent, const QString& stored, const QString& typed) {
    bool result = false;
    derive(parent, [&] { result = AdministratorPassword::matches(stored, typed); });
    return result;
}

QString hashed(QWidget* parent, const QString& plain) {
    QString result;
    derive(parent, [&] { result = AdministratorPassword::hashed(plain); });
    return result;
}

} // namespace PasswordKeyDerivation
