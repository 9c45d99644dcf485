// The window with twenty residents as a care worker sees it, for a look by eye. The picture
// lands in $VELMORA_SCREENSHOT_DIR, or in the build's screenshots folder.
#include "ResidentsFixture.h"

#include <QDir>

TEST_F(ResidentsFixture, TwentyResidentsPicture) {
    const QStringList names = {
        "Margaret Allen", "Arthur Bennett",  "Dorothy Clarke", "Harold Davies",  "Joan Evans",
        "Kenneth Foster", "Edith Green",     "Stanley Hughes", "Irene Jackson",  "Leonard King",
        "Mavis Lewis",    "Norman Mitchell", "Olive Newton",   "Percy O'Connor", "Rita Parker",
        "Sidney Quinn",   "Thelma Roberts",  "Walter Shaw",    "Vera Turner",    "Wilfred Walker"};
    database.execute("INSERT INTO Rooms (RoomName) VALUES ('Room 12 (Rose wing)')");
    for (const QString& name : names)
        addResident(name.section(' ', 0, 0), name.section(' ', 1), 1);
    database.execute("UPDATE Residents SET DOB = '1931-05-04 00:00:00', Religion = 'Methodist', "
                     "ContactDoctor = 'Dr Patel, Riverside Surgery', Allergies = 'Penicillin', "
                     "MedicalCondition = 'Type 2 diabetes', SpecialMedication = 'Insulin at 8:00', "
                     "Notes = 'Hard of hearing in the left ear', NOK = 'Susan Allen (daughter)', "
                     "NOKAddress1 = '12 High Street, Leeds', NOKAddress2 = 'LS1 4AB', "
                     "NOKHomePhone = '0113 496 0000', NOKMobilePhone = '07700 900123' "
                     "WHERE Firstname = 'Margaret'");
    openWindow();
    EXPECT_EQ(countText(), "20 residents");
    QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("frmResidents.png")));
}
