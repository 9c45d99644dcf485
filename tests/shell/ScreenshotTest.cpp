// Pictures of the windows as a care worker sees them, for a look by eye. They land in
// $VELMORA_SCREENSHOT_DIR, or in the build's screenshots folder.
#include "ShellFixture.h"
#include "frmAdminPassword.h"
#include "frmDebug.h"
#include "frmQueueView.h"
#include "frmSetComPorts.h"

#include "DebugLog.h"

#include <QApplication>
#include <QDir>

namespace {

class ScreenshotTest : public ShellFixture {
protected:
    static QString folder() {
        QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(dir);
        return dir;
    }

    static void save(QWidget& widget, const QString& name) {
        widget.show();
        QApplication::processEvents();
        ASSERT_TRUE(widget.grab().save(QDir(folder()).filePath(name + ".png")));
    }

    void addCallPoint(const QString& number, const QString& name, const QString& first,
                      const QString& surname, int groupId) {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                         {first, surname});
        const int resident = database.scalar("SELECT last_insert_rowid()").toInt();
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES (?, ?, 0, ?)",
                         {number, name, resident});
        const int callPoint = database.scalar("SELECT last_insert_rowid()").toInt();
        if (groupId > 0)
            database.execute(
                "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (?, ?)",
                {callPoint, groupId});
    }
};

TEST_F(ScreenshotTest, MainWindowWithThreeCalls) {
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Night staff', 120, 3, 1, 0)");
    const int group = database.scalar("SELECT last_insert_rowid()").toInt();
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (7, 'Anna', '1234567', ?, 1), (8, '', '1234568', ?, 1)",
                     {group, group});
    addCallPoint("0130", "Room 12", "Mary", "Smith", 0);
    addCallPoint("0131", "Room 14", "John", "Brown", 0);
    addCallPoint("0140", "Lounge", "", "", group);
    loadWindow();
    window->resize(760, 620);
    call("NN0130\r");
    call("NN0131\r");
    tick(40);
    call("NC0131\r");
    call("NN0140\r");
    save(*window, "main-window");
}

TEST_F(ScreenshotTest, FirstRunWindows) {
    frmAdminPassword password(prompt);
    save(password, "first-run-password");
    frmSetComPorts ports(prompt);
    save(ports, "first-run-ports");
}

TEST_F(ScreenshotTest, DebugWindowAndQueueView) {
    loadWindow();
    DebugLog::setDebugMode(true);
    frmDebug debug;
    WriteDebugLine("NN0130");
    WriteDebugLine("Paging Anna: Go to Room 12 Patient Mary Smith");
    save(debug, "debug-window");
    DebugLog::setDebugMode(false);

    call("NN0130\r");
    engine->pagerUnit().SendToPagerQueue("CA1234567 3 Paging Anna: Go to Room 12\r");
    frmQueueView view(clock, [](const QString&) {});
    view.Init(&engine->queue(), &engine->pageFIFO());
    save(view, "queue-view");
}

} // namespace
