-- The complete current database (schema version 17). Text columns carry their sizes so the
-- screens can limit input to them; booleans are 0/1, date-times ISO text, times of day HH:MM:SS.
-- Each statement ends with ";" at the end of a line.

CREATE TABLE Settings (
    AdminPassword VARCHAR(50),
    CommPortDSD SMALLINT,
    CommPortPager SMALLINT,
    MessagePager VARCHAR(255),
    MessagePagerCancelled VARCHAR(255),
    MessageWorkstation VARCHAR(255),
    WatchdogEnabled BOOLEAN,
    WatchdogMinuteValue REAL,
    ScheduleVolumeUpTime DATETIME,
    ScheduleVolumeDownTime DATETIME,
    DatabaseVersion INTEGER DEFAULT 17,
    SoundSettingNormal SMALLINT,
    SoundSettingAlert SMALLINT,
    IgnoreUnnamedCallPoints BOOLEAN,
    DefaultWaitSecondsBetweenPages SMALLINT,
    PageUsesHandshake BOOLEAN,
    ResponseTargetMinutes INTEGER DEFAULT 5,
    PagerProtocol SMALLINT DEFAULT 0,
    PagerProtocolOptions VARCHAR(255) DEFAULT '',
    WebEnabled BOOLEAN DEFAULT 1,
    WebAddress VARCHAR(50) DEFAULT '127.0.0.1',
    WebPort INTEGER DEFAULT 8747,
    WebPassword VARCHAR(50),
    WebCertificateFile VARCHAR(255),
    WebKeyFile VARCHAR(255),
    GroupHost VARCHAR(255),
    GroupPort INTEGER DEFAULT 5432,
    GroupDatabase VARCHAR(63),
    GroupUser VARCHAR(63),
    GroupPasswordFile VARCHAR(255),
    GroupTlsMode VARCHAR(20) DEFAULT 'prefer',
    GroupHomeName VARCHAR(100),
    GroupHomeId VARCHAR(40),
    GroupShareResidentNames BOOLEAN DEFAULT 0
);

CREATE TABLE Residents (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Firstname VARCHAR(50),
    Surname VARCHAR(50),
    Nickname VARCHAR(50),
    DOB DATETIME,
    MedicalCondition VARCHAR(255),
    SpecialMedication VARCHAR(255),
    Allergies VARCHAR(255),
    NOK VARCHAR(100),
    NOKRelationship VARCHAR(50),
    NOKAddress1 VARCHAR(100),
    NOKAddress2 VARCHAR(100),
    NOKHomePhone VARCHAR(30),
    NOKMobilePhone VARCHAR(30),
    Religion VARCHAR(50),
    ContactDoctor VARCHAR(100),
    Notes VARCHAR(255),
    RoomID INTEGER
);

CREATE TABLE Rooms (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    RoomName VARCHAR(50)
);

CREATE TABLE CallPoints (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Value VARCHAR(10),
    DisplayValue VARCHAR(50),
    IsPersonalisedCallpoint BOOLEAN,
    CurrentResident INTEGER
);

CREATE TABLE Pagers (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Number INTEGER,
    UserName VARCHAR(50),
    Description VARCHAR(100),
    CapCode VARCHAR(24),
    CanRecieveSystemMsgs BOOLEAN,
    PagerGroupID INTEGER,
    Enabled BOOLEAN
);

CREATE TABLE PagerGroup (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name VARCHAR(50),
    PageInterval INTEGER,
    MaximumRepageNumber INTEGER,
    Enabled BOOLEAN,
    ScheduleStartTime DATETIME,
    ScheduleEndTime DATETIME,
    IsScheduled BOOLEAN,
    EscalateAfterMinutes INTEGER DEFAULT 0
);

CREATE TABLE CallPointsPagerGroups (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    CallPointId INTEGER NOT NULL,
    PagerGroupId INTEGER NOT NULL,
    CONSTRAINT PrimaryKey UNIQUE (CallPointId, PagerGroupId)
);

CREATE TABLE PagerMacro (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    IsEnabled BOOLEAN NOT NULL,
    ToolbarDisplayAs VARCHAR(25) NOT NULL,
    Macro1 VARCHAR(255) NOT NULL,
    Macro2 VARCHAR(255) NOT NULL,
    CapCode VARCHAR(24),
    SendToDeviceCode SMALLINT,
    MacroCallPointTrigger1 SMALLINT,
    ActivateTrigger1On SMALLINT,
    ActivateTrigger2On SMALLINT,
    CONSTRAINT PrimaryKey UNIQUE (IsEnabled, ToolbarDisplayAs, Macro1, Macro2)
);

CREATE TABLE CallTransactions (
    TransID INTEGER PRIMARY KEY AUTOINCREMENT,
    CallPointCode VARCHAR(10),
    CallPoint CHAR(25),
    CallCode VARCHAR(2),
    CallStart DATETIME,
    CallEnd DATETIME,
    DurationSeconds INTEGER
);

CREATE TABLE CallTransactionPagers (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TransactionID INTEGER,
    PagerNumber INTEGER,
    PagerGroup VARCHAR(50),
    PagerUser VARCHAR(50),
    DateTimePageSent DATETIME,
    PageState SMALLINT,
    DateTimePageLeft DATETIME,
    PageNotSentReason VARCHAR(50),
    IsEscalation BOOLEAN
);

CREATE TABLE GroupCopyState (
    LastTransID INTEGER NOT NULL,
    LastPageID INTEGER NOT NULL
);

INSERT INTO GroupCopyState (LastTransID, LastPageID) VALUES (0, 0);

CREATE INDEX IF NOT EXISTS CallTransactionsCallStart ON CallTransactions (CallStart);
CREATE INDEX IF NOT EXISTS CallTransactionPagersTransactionID ON CallTransactionPagers (TransactionID);
CREATE INDEX IF NOT EXISTS CallTransactionPagersEscalation ON CallTransactionPagers (TransactionID) WHERE IsEscalation = 1;
