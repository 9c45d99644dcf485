#include "frmResidents.h"
#include "ui_frmResidents.h"

#include "AdministratorMode.h"
#include "CsvFileError.h"
#include "CsvFileExport.h"
#include "DatabaseError.h"
#include "DatabaseFailureMessage.h"
#include "DefaultDateText.h"
#include "ImportProgress.h"
#include "ListUtilities.h"
#include "MainWindowLink.h"
#include "RememberedValues.h"
#include "ResidentsCsv.h"
#include "UserPrompt.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("frmResidents");
const QString SortRuleKey = QStringLiteral("ResidentSortRule");
const QString LastImportPathKey = QStringLiteral("LastImportPath");
const QString NewResident = QStringLiteral("<New resident>");
const QString SaveFailedTitle = QStringLiteral("A problem occured trying to Save this Resident");
constexpr int SearchRestartMs = 300;
// A size below this is a window that was squeezed or minimised; the last good size is kept.
constexpr int SmallestRememberedSize = 140;
// QLineEdit's own limit, for columns without a defined size.
constexpr int UnlimitedLength = 32767;

QString residentKey(qint32 id) {
    return "k" + QString::number(id);
}

} // namespace

// One text box of the details and the property it shows and edits.
struct frmResidents::TextField {
    QLineEdit* box;
    QString (clsResident::*get)() const;
    void (clsResident::*set)(const QString&);
    clsMetaData (clsResident::*metaData)() const;
};

frmResidents::frmResidents(const QSqlDatabase& db, UserPrompt& prompt, MainWindowLink& mainWindow,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmResidents>()),
      mnthDOB(new QCalendarWidget(this)), m_db(db), m_prompt(prompt), m_mainWindow(mainWindow) {
    ui->setupUi(this);
    m_fields = {
        {ui->txtFirstname, &clsResident::Firstname, &clsResident::setFirstname,
         &clsResident::FirstnameMetaData},
        {ui->txtSurname, &clsResident::Surname, &clsResident::setSurname,
         &clsResident::SurnameMetaData},
        {ui->txtReligion, &clsResident::Religion, &clsResident::setReligion,
         &clsResident::ReligionMetaData},
        {ui->txtContactDoctor, &clsResident::ContactDoctor, &clsResident::setContactDoctor,
         &clsResident::ContactDoctorMetaData},
        {ui->txtAllergies, &clsResident::Allergies, &clsResident::setAllergies,
         &clsResident::AllergiesMetaData},
        {ui->txtMedicalCondition, &clsResident::MedicalCondition, &clsResident::setMedicalCondition,
         &clsResident::MedicalConditionMetaData},
        {ui->txtSpecialCondition, &clsResident::SpecialMedication,
         &clsResident::setSpecialMedication, &clsResident::SpecialMedicationMetaData},
        {ui->txtNotes, &clsResident::Notes, &clsResident::setNotes, &clsResident::NotesMetaData},
        {ui->txtNOK, &clsResident::NextOfKinName, &clsResident::setNextOfKinName,
         &clsResident::NextOfKinNameMetaData},
        {ui->txtNOKAddress1, &clsResident::NextOfKinAddress1, &clsResident::setNextOfKinAddress1,
         &clsResident::NextOfKinAddress1MetaData},
        {ui->txtNOKAddress2, &clsResident::NextOfKinAddress2, &clsResident::setNextOfKinAddress2,
         &clsResident::NextOfKinAddress2MetaData},
        {ui->txtNOKHomePhone, &clsResident::NextOfKinPhoneHome, &clsResident::setNextOfKinPhoneHome,
         &clsResident::NextOfKinPhoneHomeMetaData},
        {ui->txtNOKMobilePhone, &clsResident::NextOfKinPhoneMobile,
         &clsResident::setNextOfKinPhoneMobile, &clsResident::NextOfKinPhoneMobileMetaData},
    };

    // The captions of the three groups share one width, so the fields line up in one column.
    int captionWidth = 0;
    const QList<QLabel*> captions = {ui->lblFirstname,
                                     ui->lblSurname,
                                     ui->lblDOB,
                                     ui->lblRoom,
                                     ui->lblReligion,
                                     ui->lblContactDoctor,
                                     ui->lblAllergies,
                                     ui->lblMedicalCondition,
                                     ui->lblSpecialCondition,
                                     ui->lblNotes,
                                     ui->lblNOK,
                                     ui->lblNOKAddress1,
                                     ui->lblNOKAddress2,
                                     ui->lblNOKHomePhone,
                                     ui->lblNOKMobilePhone};
    for (const QLabel* caption : captions)
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : captions)
        caption->setMinimumWidth(captionWidth);
    // The sort rule is clicked: it looks like a link.
    ui->lblSort->setStyleSheet("color: palette(link); text-decoration: underline;");
    QFont listFont = ui->lvwItems->font();
    listFont.setPointSizeF(listFont.pointSizeF() * 1.15);
    ui->lvwItems->setFont(listFont);

    mnthDOB->setObjectName("mnthDOB");
    mnthDOB->setVisible(false);
    mnthDOB->setGridVisible(true);
    ui->ctlSearch->setRestartInterval(SearchRestartMs);
    ui->ctlSearch->setPlaceholderText("Search by name");
    ui->ctlSearch->clear();
    ui->txtDOB->setPlaceholderText(DefaultDateText(QDate(1945, 12, 31)));

    for (const TextField& field : m_fields) {
        connect(field.box, &QLineEdit::textEdited, this,
                [this, &field](const QString& text) { fieldEdited(field, text); });
        field.box->installEventFilter(this);
    }
    connect(ui->txtDOB, &QLineEdit::textEdited, this, &frmResidents::dobEdited);
    ui->txtDOB->installEventFilter(this);
    ui->cboRooms->installEventFilter(this);
    ui->lblSort->installEventFilter(this);
    ui->lvwItems->installEventFilter(this);
    connect(mnthDOB, &QCalendarWidget::clicked, this, &frmResidents::dateClicked);
    connect(ui->ctlSearch, &SearchBox::searchRequested, this, [this] {
        guarded("The Residents could not be shown. ", [this] { displayResidents(); });
    });
    connect(ui->lvwItems, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* row) { rowChosen(row); });
    // A click on the current row after Ctrl+A changes no current row but must load it.
    connect(ui->lvwItems, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row) { rowChosen(row); });
    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmResidents::cmdAdd_Click);
    connect(ui->cmdRemove, &QPushButton::clicked, this, &frmResidents::cmdRemove_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmResidents::cmdSave_Click);
    connect(ui->cmdExport, &QPushButton::clicked, this, &frmResidents::cmdExport_Click);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmResidents::cmdImport_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QWidget::close);

    m_sortTag = RememberedValues::getValue("Remember", SortRuleKey, m_sortTag) == "1" ? "1" : "0";
    showSortRule();
    Residents.Init(db);
    Rooms.Init(db);
    loadCollections();
    mnthDOB->setSelectedDate(QDate::currentDate());
    restoreSize();
    doSecurityStuff();
}

frmResidents::~frmResidents() = default;

template <class Command> bool frmResidents::guarded(const QString& failure, Command command) {
    return runShowingDatabaseFailure(m_prompt, windowTitle(), failure, command);
}

void frmResidents::loadCollections() {
    guarded("The Residents could not be loaded. ", [this] {
        Residents.Load(-1);
        Rooms.Load();
        displayRooms();
        displayResidents();
    });
}

void frmResidents::doSecurityStuff() {
    const bool on = AdministratorMode::isOn();
    ui->cmdExport->setEnabled(on);
    ui->cmdImport->setEnabled(on);
}

void frmResidents::displayRooms() {
    ui->cboRooms->clear();
    ui->cboRooms->addItem(QString(), 0);
    for (int i = 0; i < Rooms.Count(); ++i) {
        const clsRoom& room = Rooms.Items(i);
        ui->cboRooms->addItem(room.Name(), room.ID());
    }
}

QString frmResidents::rowText(clsResident& resident) const {
    return m_sortTag == "0" ? resident.Fullname() : resident.FullnameSurnameSort();
}

QTreeWidgetItem* frmResidents::newRow(clsResident& resident) const {
    auto* row = new QTreeWidgetItem(QStringList{rowText(resident)});
    SetListItemKey(row, residentKey(resident.ID()));
    return row;
}

void frmResidents::displayResidents() {
    const qint32 wasShown = m_shownId;
    {
        const QScopedValueRollback filling(m_filling, true);
        ui->lvwItems->setUpdatesEnabled(false);
        ui->lvwItems->clear();
        Residents.Sort(m_sortTag == "1");
        const QString search = ui->ctlSearch->text().toLower();
        QList<QTreeWidgetItem*> rows;
        for (int i = 0; i < Residents.Count(); ++i) {
            clsResident& resident = Residents.Items(i);
            if (!search.isEmpty() && !resident.Fullname().toLower().contains(search))
                continue;
            rows.append(newRow(resident));
        }
        ui->lvwItems->addTopLevelItems(rows);
        ui->lvwItems->setUpdatesEnabled(true);
    }
    // The resident shown before stays chosen while the list still shows it.
    QTreeWidgetItem* chosen = SelectListItemByKey(ui->lvwItems, residentKey(wasShown));
    if (chosen == nullptr && ui->lvwItems->topLevelItemCount() > 0)
        chosen = SelectListItemByKey(ui->lvwItems, ListItemKey(ui->lvwItems->topLevelItem(0)));
    if (chosen == nullptr)
        loadResident(-1);
    updateCount();
}

void frmResidents::updateCount() {
    const int count = Residents.Count();
    ui->lblCount->setText(QString::number(count) + (count == 1 ? " resident" : " residents"));
}

void frmResidents::showSortRule() {
    ui->lblSort->setText(m_sortTag == "0" ? "Firstname Surname" : "Surname, Firstname");
}

void frmResidents::lblSort_Click() {
    m_sortTag = m_sortTag != "0" ? "0" : "1";
    showSortRule();
    RememberedValues::setValue("Remember", SortRuleKey, m_sortTag);
    guarded("The Residents could not be shown. ", [this] { displayResidents(); });
}

void frmResidents::rowChosen(QTreeWidgetItem* row) {
    if (m_filling || row == nullptr)
        return;
    guarded("The Resident could not be shown. ",
            [this, row] { loadResident(IDFromKey(ListItemKey(row))); });
}

void frmResidents::loadResident(qint32 id) {
    const bool enabled = id >= 1;
    for (const TextField& field : m_fields) {
        field.box->clear();
        field.box->setEnabled(enabled);
    }
    ui->txtDOB->clear();
    ui->txtDOB->setEnabled(enabled);
    ui->txtDOB->setStyleSheet(QString());
    ui->cboRooms->setCurrentIndex(0);
    ui->cboRooms->setEnabled(enabled);
    hideCalendar();
    m_shownId = -1;
    if (!enabled || Residents.Count() == 0 || Residents.IndexOf(id) < 0)
        return;

    clsResident& resident = Residents.ItemsByID(id);
    m_shownId = id;
    for (const TextField& field : m_fields) {
        const int size = (resident.*field.metaData)().DefineSize();
        field.box->setMaxLength(size > 0 ? size : UnlimitedLength);
        field.box->setText((resident.*field.get)());
    }
    const QDate dob = resident.DOB();
    ui->txtDOB->setText(DefaultDateText(dob));
    // 1 January 1980 is what an unknown date of birth reads as: the calendar opens on today.
    mnthDOB->setSelectedDate(dob.isValid() && dob != QDate(1980, 1, 1) ? dob
                                                                       : QDate::currentDate());
    for (int i = 1; i < ui->cboRooms->count(); ++i) {
        if (ui->cboRooms->itemData(i).toInt() == resident.RoomID()) {
            ui->cboRooms->setCurrentIndex(i);
            break;
        }
    }
}

clsResident* frmResidents::shownResident() {
    if (m_shownId < 1 || Residents.Count() == 0)
        return nullptr;
    if (Residents.SelectedItem().ID() != m_shownId && Residents.IndexOf(m_shownId) < 0)
        return nullptr;
    return &Residents.SelectedItem();
}

void frmResidents::fieldEdited(const TextField& field, const QString& text) {
    guarded("The Resident could not be changed. ", [&] {
        if (clsResident* resident = shownResident())
            (resident->*field.set)(text);
    });
}

void frmResidents::dobEdited(const QString& text) {
    const std::optional<QDate> date = ParseDateText(text);
    // A text that is not yet a date is kept in the box but not stored, and shown in red.
    ui->txtDOB->setStyleSheet(date || text.trimmed().isEmpty() ? QString() : "color: red;");
    if (!date)
        return;
    guarded("The Resident could not be changed. ", [&] {
        if (clsResident* resident = shownResident())
            resident->setDOB(*date);
    });
    if (date->year() > 1880)
        mnthDOB->setSelectedDate(*date);
}

void frmResidents::dateClicked(const QDate& date) {
    hideCalendar();
    guarded("The Resident could not be changed. ", [&] {
        if (clsResident* resident = shownResident()) {
            resident->setDOB(date);
            ui->txtDOB->setText(DefaultDateText(date));
            ui->txtDOB->setStyleSheet(QString());
        }
    });
}

void frmResidents::showCalendar() {
    // The calendar opens under the date box, over the fields below it.
    const QPoint below = ui->txtDOB->mapTo(this, QPoint(0, ui->txtDOB->height()));
    mnthDOB->adjustSize();
    mnthDOB->move(below);
    mnthDOB->raise();
    mnthDOB->show();
}

void frmResidents::hideCalendar() {
    mnthDOB->hide();
}

void frmResidents::cmdAdd_Click() {
    guarded("The Resident could not be added. ", [this] {
        const int existing = Residents.IndexOfFirstname(NewResident);
        qint32 id = 0;
        if (existing < 0) {
            id = Residents.Add(NewResident, -1);
            const QScopedValueRollback filling(m_filling, true);
            QTreeWidgetItem* row = newRow(Residents.SelectedItem());
            ui->lvwItems->addTopLevelItem(row);
            ui->lvwItems->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
        } else {
            id = Residents.Items(existing).ID();
            if (FindListItemByKey(ui->lvwItems, residentKey(id)) == nullptr) {
                // Hidden by the search: show the whole list again.
                ui->ctlSearch->clear();
                displayResidents();
            }
            const QScopedValueRollback filling(m_filling, true);
            SelectListItemByKey(ui->lvwItems, residentKey(id));
        }
        ui->lvwItems->scrollToItem(ui->lvwItems->currentItem());
        loadResident(id);
        updateCount();
        ui->txtFirstname->setFocus();
        ui->txtFirstname->selectAll();
    });
}

void frmResidents::cmdRemove_Click() {
    const int count = static_cast<int>(ui->lvwItems->selectedItems().size());
    if (count == 0)
        return;
    // A removal deletes at once and cannot be undone.
    const QString question = count == 1
                                 ? QStringLiteral("Remove the selected resident?")
                                 : QStringLiteral("Remove the %1 selected residents?").arg(count);
    if (m_prompt.askYesNo(windowTitle(), question + " This cannot be undone.") !=
        UserPrompt::Answer::Yes)
        return;
    guarded("The Resident could not be removed. ", [this] {
        const QScopedValueRollback filling(m_filling, true);
        int position = -1;
        for (int row = ui->lvwItems->topLevelItemCount() - 1; row >= 0; --row) {
            QTreeWidgetItem* item = ui->lvwItems->topLevelItem(row);
            if (!item->isSelected())
                continue;
            position = row;
            Residents.Remove(IDFromKey(ListItemKey(item)));
            delete item;
        }
        // Removing reloads the collection in its stored order; keep the order the list shows.
        Residents.Sort(m_sortTag == "1");
        updateCount();
        const int remaining = ui->lvwItems->topLevelItemCount();
        if (remaining == 0) {
            loadResident(-1);
            return;
        }
        if (position < 0)
            return;
        QTreeWidgetItem* next = ui->lvwItems->topLevelItem(std::min(position, remaining - 1));
        ui->lvwItems->setCurrentItem(next, 0, QItemSelectionModel::ClearAndSelect);
        loadResident(IDFromKey(ListItemKey(next)));
    });
}

void frmResidents::cmdSave_Click() {
    QString message;
    bool saved = false;
    try {
        saved = Residents.Save(message);
    } catch (const DatabaseError& e) {
        message = e.message();
    }
    if (!saved && !message.trimmed().isEmpty())
        m_prompt.message(SaveFailedTitle, message, UserPrompt::Icon::Exclamation);
    if (clsResident* resident = shownResident()) {
        if (QTreeWidgetItem* row = FindListItemByKey(ui->lvwItems, residentKey(m_shownId)))
            row->setText(0, rowText(*resident));
    }
    doSecurityStuff();
    m_mainWindow.reloadCallPointsAndResidents();
    hideCalendar();
}

void frmResidents::cmdExport_Click() {
    if (!AdministratorMode::isOn())
        return;
    CsvFileExport::run(m_prompt, windowTitle(), "Residents", ResidentsCsv::ExportFailedText,
                       [this](const QString& path) { ResidentsCsv::exportTo(Residents, path); });
}

void frmResidents::cmdImport_Click() {
    if (!AdministratorMode::isOn())
        return;
    const UserPrompt::Answer answer = m_prompt.askYesNoCancel(
        windowTitle(),
        "Would you like to Bulk Import, Import with Modify or Cancel? \n"
        "\n"
        "Yes = Bulk Import (All data is added with no modify (ie ID's are ignored))\n"
        "No = Import with Modify (Unknown IDs are Added, where ID's equal data is modified)\n"
        "Cancel = Cancel Import\n"
        "\n"
        "(No Residents will be removed)");
    if (answer != UserPrompt::Answer::Yes && answer != UserPrompt::Answer::No)
        return;
    const QString startFolder =
        RememberedValues::getValue(Section, LastImportPathKey, QDir::homePath());
    const QString path =
        m_prompt.openFileName("Import Residents", startFolder, CsvFileExport::Filter);
    if (path.isEmpty())
        return;
    RememberedValues::setValue(Section, LastImportPathKey,
                               QFileInfo(path).absolutePath() + QDir::separator());

    const ResidentsCsv::ImportMode mode = answer == UserPrompt::Answer::Yes
                                              ? ResidentsCsv::ImportMode::Bulk
                                              : ResidentsCsv::ImportMode::Modify;
    ResidentsCsv::ImportCounts counts;
    QString failure;
    {
        ImportProgress progress(this, "Importing Residents");
        try {
            ResidentsCsv::importFrom(Residents, m_db, path, mode, counts,
                                     [&progress](int line) { progress.linesRead(line); });
        } catch (const CsvFileError& e) {
            failure = ResidentsCsv::ImportFailedText + e.numberAndText();
        }
    }
    if (!failure.isEmpty()) {
        m_prompt.message(windowTitle(), failure, UserPrompt::Icon::Information);
        // The earlier lines are stored; show the list as the database holds it.
        loadCollections();
    } else {
        guarded("The Residents could not be shown. ", [this] { displayResidents(); });
    }
    if (counts.added > 0 || counts.changed > 0)
        m_mainWindow.reloadCallPointsAndResidents();
}

void frmResidents::selectAllResidents() {
    const QScopedValueRollback filling(m_filling, true);
    ui->lvwItems->selectAll();
    loadResident(-1);
}

void frmResidents::restoreSize() {
    const int width = RememberedValues::getValue(Section, "Width", "0").toInt();
    const int height = RememberedValues::getValue(Section, "Height", "0").toInt();
    if (width > SmallestRememberedSize && height > SmallestRememberedSize)
        resize(width, height);
}

bool frmResidents::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui->lblSort && type == QEvent::MouseButtonRelease) {
        lblSort_Click();
        return true;
    }
    if (watched == ui->lvwItems && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        selectAllResidents();
        return true;
    }
    if (type == QEvent::FocusIn) {
        if (watched == ui->txtDOB) {
            if (ui->txtDOB->isEnabled())
                showCalendar();
        } else {
            hideCalendar();
        }
        if (watched == ui->txtFirstname || watched == ui->txtSurname) {
            // After the focus change has placed the cursor, so that typing replaces the name.
            auto* box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmResidents::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opened again (or restored from the task bar): the lists are read afresh, as when the
    // window was first opened, unless that would throw away edits not yet saved.
    if (m_shownBefore && !Residents.hasUnsavedChanges()) {
        ui->ctlSearch->clear();
        loadCollections();
        doSecurityStuff();
    }
    m_shownBefore = true;
}

void frmResidents::closeEvent(QCloseEvent* event) {
    if (width() > SmallestRememberedSize)
        RememberedValues::setValue(Section, "Width", QString::number(width()));
    if (height() > SmallestRememberedSize)
        RememberedValues::setValue(Section, "Height", QString::number(height()));
    hideCalendar();
    QWidget::closeEvent(event);
}
