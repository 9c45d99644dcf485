#pragma once

#include "ProgramFolder.h"
#include "XwdScreen.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// The windowed program as a home runs it: a copy beside its own database, on a virtual X screen
// whose frame buffer the test reads. The test's folder is torn down with the program killed.
class XvfbProgramTest : public ::testing::Test {
protected:
    XvfbProgramTest();
    ~XvfbProgramTest() override;

    QString program() const { return folder.filePath("app/velmora"); }

    // Starts the program with `arguments` on a screen such as "1024x768x24"; `environment` adds
    // to the folder's own.
    void startOnScreen(const QString& screen, const QStringList& arguments,
                       const QProcessEnvironment& environment = {});
    void signalVelmora(int signal);
    // The program's display once the X server has one, empty after `timeoutMs`.
    QByteArray display(int timeoutMs) const;

    // True once the screen satisfies `seen`, false when the time runs out first.
    bool waitForScreen(const std::function<bool(const XwdScreen&)>& seen, int timeoutMs) const;

    ProgramFolder folder;
    QProcess xvfb;
};
