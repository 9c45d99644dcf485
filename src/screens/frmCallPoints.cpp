#include "frmCallPoints.h"
#include "ui_frmCallPoints.h"

#include "AdministratorMode.h"
#include "CallPointBulkAdd.h"
#include "CallPointNumbering.h"
#include "CallPointsCsv.h"
#include "CsvFileError.h"
#include "CsvFileExport.h"
#include "DatabaseError.h"
#include "DatabaseFailureMessage.h"
#include "DefaultTimeText.h"
#include "ImportProgress.h"
#include "ListUtilities.h"
#include "MainWindowLink.h"
#include "RememberedValues.h"
#include "ReportLauncher.h"
#include "SqlTransaction.h"
#include "UserPrompt.h"
#include "clsResidents.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <limits>

namespace {

constexpr int SearchRestartMs = 500;
constexpr int NumberColumn = 1;
// Links written per transaction when a group is ticked for many call points: one transaction
// per link makes ticking a group for a whole home take many seconds.
constexpr qsizetype LinkBatchSize = 100;
const QString NoResidentKey = QStringLiteral("k0");

QString callPointKey(qint32 id) {
    return "k" + QString::number(id);
}

// A personalised call point's row is drawn in blue, text and number alike.
void paintRow(QTreeWidgetItem* row, bool personalised) {
    for (int column = 0; column < row->columnCount(); ++column)
        row->setForeground(column, personalised ? QBrush(Qt::blue) : QBrush());
}

} // namespace

frmCallPoints::frmCallPoints(const QSqlDatabase& db, UserPrompt& prompt, MainWindowLink& mainWindow,
                             QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmCallPoints>()), m_db(db), m_prompt(prompt),
      m_mainWindow(mainWindow) {
    ui->setupUi(this);
    ui->ctlSearch->setRestartInterval(SearchRestartMs);
    ui->ctlSearch->setPlaceholderText("Search by name or number");
    QHeaderView* header = ui->lvItems->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(NumberColumn, QHeaderView::Fixed);

    CallPoints.Init(db);
    PagerGroups.Init(db);
    m_links.Init(db);

    connect(ui->ctlSearch, &SearchBox::searchRequested, this, [this] {
        guarded("The Call Points could not be shown. ", [this] { displayCallPoints(); });
    });
    connect(ui->lvItems, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            guarded("The Call Point could not be shown. ", [this] { lvItems_ItemClick(); });
    });
    connect(ui->lvItems, &QTreeWidget::itemChanged, this, &frmCallPoints::itemRenamed);
    connect(ui->lvGroups, &QTreeWidget::itemChanged, this, &frmCallPoints::groupTicked);
    connect(ui->chkPersonalisedNotification, &QCheckBox::clicked, this,
            &frmCallPoints::personalisedTicked);
    connect(ui->cboCurrentResident, &QComboBox::activated, this, &frmCallPoints::residentChosen);
    connect(ui->cmdAdd, &QPushButton::clicked, this,
            [this] { addCallPoints(m_addModifiers & (Qt::ControlModifier | Qt::AltModifier)); });
    connect(ui->cmdRemove, &QPushButton::clicked, this, &frmCallPoints::removeCallPoint);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmCallPoints::save);
    connect(ui->mnuSave, &QAction::triggered, this, &frmCallPoints::save);
    connect(ui->mnuClose, &QAction::triggered, this, &QWidget::close);
    connect(ui->cmdExport, &QPushButton::clicked, this, &frmCallPoints::exportCallPoints);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmCallPoints::importCallPoints);
    connect(ui->mnuReportList, &QAction::triggered, this,
            [this] { ReportLauncher::showCallPointList(m_db, false, this); });
    connect(ui->mnuReportWithoutPagerGroup, &QAction::triggered, this,
            [this] { ReportLauncher::showCallPointList(m_db, true, this); });
    ui->cmdAdd->installEventFilter(this);
    ui->lvItems->installEventFilter(this);
    ui->lvItems->viewport()->installEventFilter(this);

    guarded("The Call Points could not be loaded. ", [this] {
        CallPoints.Load();
        LoadAndDisplayPagerGroups();
        fillResidents();
        displayCallPoints();
        if (ui->lvItems->topLevelItemCount() > 0) {
            const QScopedValueRollback filling(m_filling, true);
            ui->lvItems->setCurrentItem(ui->lvItems->topLevelItem(0));
        }
        lvItems_ItemClick();
    });
    doSecurityStuff();
}

frmCallPoints::~frmCallPoints() = default;

template <class Command> void frmCallPoints::guarded(const QString& failure, Command command) {
    runShowingDatabaseFailure(m_prompt, windowTitle(), failure, command);
}

void frmCallPoints::doSecurityStuff() {
    const bool on = AdministratorMode::isOn();
    const QList<QWidget*> editing = {ui->cmdAdd, ui->cmdRemove, ui->chkPersonalisedNotification,
                                     ui->cmdExport, ui->cmdImport};
    for (QWidget* control : editing)
        control->setEnabled(on);
    ui->lvItems->setColumnHidden(NumberColumn, !on);
    if (on)
        ui->lvItems->setColumnWidth(NumberColumn, logicalDpiX());
    ui->lvItems->setEditTriggers(on ? QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    const QScopedValueRollback filling(m_filling, true);
    SetCheckBoxesLocked(ui->lvGroups, !on);
}

void frmCallPoints::LoadAndDisplayPagerGroups() {
    PagerGroups.Load();
    const QScopedValueRollback filling(m_filling, true);
    ui->lvGroups->clear();
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < PagerGroups.Count(); ++i) {
        const clsPagerGroup& group = PagerGroups.Items(i);
        QString text = group.Name();
        if (group.FollowsSchedule())
            text += " (" + DefaultTimeText(group.ScheduledStartTime()) + " -> " +
                    DefaultTimeText(group.ScheduledEndTime()) + ")";
        auto* row = new QTreeWidgetItem(QStringList{text});
        SetListItemKey(row, callPointKey(group.ID()));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        rows << row;
    }
    ui->lvGroups->addTopLevelItems(rows);
    SetCheckBoxesLocked(ui->lvGroups, !AdministratorMode::isOn());
}

void frmCallPoints::fillResidents() {
    const bool bySurname = RememberedValues::getValue("Remember", "ResidentSortRule", "1") != "0";
    clsResidents residents;
    residents.Init(m_db);
    residents.Load();
    residents.Sort(bySurname);
    const QScopedValueRollback filling(m_filling, true);
    ui->cboCurrentResident->clear();
    ui->cboCurrentResident->addItem("(No resident)", NoResidentKey);
    for (int i = 0; i < residents.Count(); ++i) {
        const clsResident& resident = residents.Items(i);
        ui->cboCurrentResident->addItem(bySurname ? resident.FullnameSurnameSort()
                                                  : resident.Fullname(),
                                        callPointKey(resident.ID()));
    }
}

void frmCallPoints::displayCallPoints() {
    const qint32 remembered = shownCallPointId();
    const QString search = ui->ctlSearch->text().trimmed();
    const bool searching = !search.isEmpty();
    const QString lowered = search.toLower();
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < CallPoints.Count(); ++i) {
        const clsCallPointItem& callPoint = CallPoints.Items(i);
        const QString name = callPoint.DisplayName();
        const QString number = callPoint.Number();
        if (searching && search != number && !name.toLower().contains(lowered))
            continue;
        auto* row = new QTreeWidgetItem(QStringList{name, number});
        SetListItemKey(row, callPointKey(callPoint.ID()));
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        if (callPoint.IsPersonalised())
            paintRow(row, true);
        rows << row;
    }
    {
        const QScopedValueRollback filling(m_filling, true);
        ui->lvItems->clear();
        ui->lvItems->addTopLevelItems(rows);
        if (!searching && remembered != 0)
            SelectListItemByKey(ui->lvItems, callPointKey(remembered));
    }
    lvItems_ItemClick();
}

qint32 frmCallPoints::shownCallPointId() const {
    const QTreeWidgetItem* row = ui->lvItems->currentItem();
    if (row == nullptr || !row->isSelected()) {
        const QList<QTreeWidgetItem*> selected = ui->lvItems->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.first();
    }
    return row == nullptr ? 0 : IDFromKey(ListItemKey(row));
}

QList<qint32> frmCallPoints::selectedCallPointIds() const {
    QList<qint32> ids;
    for (const QTreeWidgetItem* row : ui->lvItems->selectedItems())
        ids << IDFromKey(ListItemKey(row));
    return ids;
}

clsCallPointItem* frmCallPoints::callPoint(qint32 id) {
    const int index = id == 0 ? -1 : CallPoints.IndexOfCallPointID(QString::number(id));
    return index < 0 ? nullptr : &CallPoints.Items(index);
}

QTreeWidgetItem* frmCallPoints::selectCallPoint(qint32 id) {
    const QScopedValueRollback filling(m_filling, true);
    return SelectListItemByKey(ui->lvItems, callPointKey(id));
}

void frmCallPoints::lvItems_ItemClick() {
    const clsCallPointItem* shown = callPoint(shownCallPointId());
    const bool personalised = shown != nullptr && shown->IsPersonalised();
    {
        const QScopedValueRollback filling(m_filling, true);
        ui->chkPersonalisedNotification->setChecked(personalised);
        const int entry = shown == nullptr
                              ? -1
                              : ui->cboCurrentResident->findData(callPointKey(shown->Resident()));
        ui->cboCurrentResident->setCurrentIndex(entry >= 0 ? entry : 0);
    }
    showResidentControls(personalised);
    showGroupMembership();
}

void frmCallPoints::showResidentControls(bool visible) {
    ui->lblCurrentResident->setVisible(visible);
    ui->cboCurrentResident->setVisible(visible);
    ui->lblPersonalisedErrata->setVisible(visible);
}

void frmCallPoints::showGroupMembership() {
    const QList<qint32> selected = selectedCallPointIds();
    QHash<qint32, int> linked;
    if (!selected.isEmpty()) {
        m_linkTable.Load(m_db);
        linked = m_linkTable.countByGroup(selected);
    }
    const QBrush grey(palette().color(QPalette::Disabled, QPalette::Text));
    const QScopedValueRollback filling(m_filling, true);
    for (int i = 0; i < ui->lvGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lvGroups->topLevelItem(i);
        const int count = linked.value(IDFromKey(ListItemKey(row)));
        // Some of the selection only: ticked in grey; a click then links all of them.
        const Qt::CheckState state = count == 0                 ? Qt::Unchecked
                                     : count == selected.size() ? Qt::Checked
                                                                : Qt::PartiallyChecked;
        row->setCheckState(0, state);
        row->setForeground(0, state == Qt::PartiallyChecked ? grey : QBrush());
        row->setToolTip(0, state == Qt::PartiallyChecked
                               ? "Linked to some of the selected Call Points; tick it to link "
                                 "all of them."
                               : QString());
    }
}

void frmCallPoints::groupTicked(QTreeWidgetItem* row) {
    if (m_filling)
        return;
    const bool link = row->checkState(0) == Qt::Checked;
    const qint32 groupId = IDFromKey(ListItemKey(row));
    const QList<qint32> selected = selectedCallPointIds();
    guarded("The Pager Group links could not be saved. ", [&] {
        // In short transactions, between which the paging timers run; input waits.
        for (qsizetype first = 0; first < selected.size(); first += LinkBatchSize) {
            SqlTransaction batch(m_db);
            for (const qint32 callPointId : selected.mid(first, LinkBatchSize)) {
                if (link && !m_links.Add(callPointId, groupId))
                    throw DatabaseError("Call Point " + QString::number(callPointId) +
                                        " could not be linked to the group.");
                if (!link)
                    m_links.Remove(callPointId, groupId);
            }
            batch.commit();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    guarded("The Pager Group links could not be read. ", [this] { showGroupMembership(); });
    tellMainWindow();
}

void frmCallPoints::personalisedTicked(bool checked) {
    QTreeWidgetItem* row = FindListItemByKey(ui->lvItems, callPointKey(shownCallPointId()));
    if (row == nullptr) {
        const QScopedValueRollback filling(m_filling, true);
        ui->chkPersonalisedNotification->setChecked(false);
        return;
    }
    guarded("The Call Point could not be saved. ", [&] {
        clsCallPointItem* shown = callPoint(IDFromKey(ListItemKey(row)));
        if (shown == nullptr)
            return;
        const qint32 resident = shown->Resident();
        shown->setIsPersonalised(checked);
        if (!checked)
            shown->setResident(0);
        saveOrTakeBack([&] {
            shown->setIsPersonalised(!checked);
            shown->setResident(resident);
            lvItems_ItemClick();
        });
        {
            const QScopedValueRollback filling(m_filling, true);
            paintRow(row, checked);
            if (!checked)
                ui->cboCurrentResident->setCurrentIndex(0);
        }
        showResidentControls(checked);
        tellMainWindow();
    });
}

void frmCallPoints::residentChosen(int index) {
    guarded("The Call Point could not be saved. ", [&] {
        clsCallPointItem* shown = callPoint(shownCallPointId());
        if (shown == nullptr)
            return;
        const qint32 resident = shown->Resident();
        shown->setResident(IDFromKey(ui->cboCurrentResident->itemData(index).toString()));
        saveOrTakeBack([&] {
            shown->setResident(resident);
            lvItems_ItemClick();
        });
        tellMainWindow();
    });
}

void frmCallPoints::itemRenamed(QTreeWidgetItem* row, int column) {
    if (m_filling || column != 0)
        return;
    guarded("The Call Point could not be renamed. ", [&] {
        clsCallPointItem* renamed = callPoint(IDFromKey(ListItemKey(row)));
        if (renamed == nullptr || row->text(0) == renamed->DisplayName())
            return;
        const QScopedValueRollback filling(m_filling, true);
        if (!AdministratorMode::isOn()) {
            row->setText(0, renamed->DisplayName());
            return;
        }
        if (row->text(0).trimmed().isEmpty()) {
            row->setText(0, renamed->DisplayName());
            m_prompt.message(windowTitle(), "A Call Point needs a name; the old name stays.",
                             UserPrompt::Icon::Exclamation);
            return;
        }
        const QString oldName = renamed->DisplayName();
        renamed->setDisplayName(row->text(0));
        saveOrTakeBack([&] {
            renamed->setDisplayName(oldName);
            row->setText(0, oldName);
        });
        // The stored name, cut to the column's size.
        row->setText(0, renamed->DisplayName());
        tellMainWindow();
    });
}

void frmCallPoints::addCallPoints(bool many) {
    if (!AdministratorMode::isOn())
        return;
    guarded("The Call Points could not be added. ", [&] {
        if (many)
            addManyCallPoints();
        else
            addOneCallPoint();
    });
}

void frmCallPoints::addOneCallPoint() {
    qlonglong number = 0;
    for (bool numeric = false; !numeric;) {
        const QString answer =
            m_prompt.input("New CallPoint Number", "Number the new Call Point", "").trimmed();
        if (answer.isEmpty())
            return;
        number = answer.toLongLong(&numeric);
    }
    const QString digits = CallPointNumbering::fourDigits(number);
    if (digits.size() != 4)
        return;
    const int existing = CallPoints.IndexOfCallPointNumber(digits);
    if (existing >= 0) {
        selectCallPoint(CallPoints.Items(existing).ID());
        lvItems_ItemClick();
        return;
    }
    const qint32 id = CallPoints.Items(CallPoints.Add(digits, "", false, -1)).ID();
    const int previous =
        CallPoints.IndexOfCallPointNumber(CallPointNumbering::fourDigits(number - 1));
    if (previous >= 0) {
        const QString name =
            CallPointNumbering::nameAfter(CallPoints.Items(previous).DisplayName());
        callPoint(id)->setDisplayName(name);
        CallPoints.Save();
    }
    // Back in numeric order: a new call point is appended to the loaded ones.
    CallPoints.Load();
    displayCallPoints();
    QTreeWidgetItem* row = selectCallPoint(id);
    if (row == nullptr) {
        // The search hides the new call point; it must show to be named.
        ui->ctlSearch->clear();
        displayCallPoints();
        row = selectCallPoint(id);
    }
    lvItems_ItemClick();
    tellMainWindow();
    if (row != nullptr)
        ui->lvItems->editItem(row, 0);
}

std::optional<qint16> frmCallPoints::askWholeNumber(const QString& question,
                                                    const QString& defaultText) {
    const QString title = QGuiApplication::applicationDisplayName();
    const QString answer = m_prompt.input(title, question, defaultText).trimmed();
    if (answer.isEmpty())
        return std::nullopt;
    bool numeric = false;
    const int value = answer.toInt(&numeric);
    if (!numeric || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max()) {
        m_prompt.message(title,
                         "'" + answer +
                             "' is not a whole number from -32768 to 32767. No Call Points "
                             "were added.",
                         UserPrompt::Icon::Exclamation);
        return std::nullopt;
    }
    return static_cast<qint16>(value);
}

void frmCallPoints::addManyCallPoints() {
    const QString title = QGuiApplication::applicationDisplayName();
    CallPointBulkAdd::Request request;
    const std::optional<qint16> first = askWholeNumber("Call Point Number Start. eg. 0001", "");
    if (!first)
        return;
    request.firstNumber = *first;
    const std::optional<qint16> count =
        askWholeNumber("Enter the number of call points required", "");
    if (!count)
        return;
    request.count = *count;
    if (!CallPointBulkAdd::fitsNumbering(request)) {
        m_prompt.message(title,
                         "Call Point numbers run from 0000 to 9999; " + QString::number(*count) +
                             " Call Points from " + QString::number(*first) +
                             " do not fit. No Call Points were added.",
                         UserPrompt::Icon::Exclamation);
        return;
    }
    request.baseName = m_prompt.input(title, "Name of the Call Points eg. Bathroom", "");
    if (request.baseName.trimmed().isEmpty())
        return;
    const std::optional<qint16> room =
        askWholeNumber("Enter the room number to start from", QString::number(*first));
    if (!room)
        return;
    request.firstRoom = *room;
    request.overwrite =
        m_prompt.askYesNo(title, "Overwrite existing call points") == UserPrompt::Answer::Yes;
    CallPointBulkAdd::run(CallPoints, request);
    CallPoints.Load();
    displayCallPoints();
    tellMainWindow();
}

void frmCallPoints::removeCallPoint() {
    if (!AdministratorMode::isOn())
        return;
    QTreeWidgetItem* row = FindListItemByKey(ui->lvItems, callPointKey(shownCallPointId()));
    if (row == nullptr)
        return;
    const QString name = row->text(0);
    if (m_prompt.askYesNo("Remove Call Point?", "Do you wish to Remove Call Point '" + name +
                                                    "' ?") != UserPrompt::Answer::Yes)
        return;
    if (!CallPoints.Remove(IDFromKey(ListItemKey(row)))) {
        m_prompt.message(windowTitle(), "The Call Point '" + name + "' could not be removed.",
                         UserPrompt::Icon::Critical);
        return;
    }
    {
        const QScopedValueRollback filling(m_filling, true);
        const int position = ui->lvItems->indexOfTopLevelItem(row);
        delete row;
        const int remaining = ui->lvItems->topLevelItemCount();
        if (remaining > 0)
            ui->lvItems->setCurrentItem(
                ui->lvItems->topLevelItem(std::min(position, remaining - 1)));
    }
    guarded("The Call Point could not be shown. ", [this] { lvItems_ItemClick(); });
    tellMainWindow();
}

void frmCallPoints::save() {
    guarded("The Call Points could not be saved. ", [this] {
        CallPoints.Save();
        tellMainWindow();
    });
}

void frmCallPoints::exportCallPoints() {
    if (!AdministratorMode::isOn())
        return;
    CsvFileExport::run(m_prompt, windowTitle(), "Call Points",
                       "There was a problem Exporting the list of Call Points. ",
                       [this](const QString& path) { CallPointsCsv::exportTo(CallPoints, path); });
}

void frmCallPoints::importCallPoints() {
    if (!AdministratorMode::isOn())
        return;
    if (m_prompt.askYesNo(windowTitle(),
                          "Are you sure you would like to import over the existing Call Point "
                          "list? (No call points will be removed, only added and modified)") !=
        UserPrompt::Answer::Yes)
        return;
    const QString path =
        m_prompt.openFileName("Import Call Points", QDir::homePath(), CsvFileExport::Filter);
    if (path.isEmpty())
        return;
    const QString failure = "There was a problem Importing the list of Call Points. ";
    CallPointsCsv::ImportCounts counts;
    bool imported = false;
    try {
        ImportProgress progress(this, "Importing Call Points");
        counts = CallPointsCsv::apply(CallPoints, CallPointsCsv::read(path),
                                      [&progress](int done) { progress.linesRead(done); });
        imported = true;
    } catch (const CsvFileError& e) {
        // The file was refused before anything changed.
        m_prompt.message(windowTitle(), failure + e.numberAndText(), UserPrompt::Icon::Information);
        return;
    } catch (const DatabaseError& e) {
        m_prompt.message(windowTitle(), failure + e.message(), UserPrompt::Icon::Information);
    }
    // In numeric order, and after a failed write as stored: what was not written is dropped.
    guarded("The Call Points could not be loaded. ", [this] {
        CallPoints.Load();
        displayCallPoints();
    });
    tellMainWindow();
    if (imported)
        m_prompt.message(windowTitle(),
                         "Import of Call Points complete: " + QString::number(counts.added) +
                             " added, " + QString::number(counts.changed) + " updated.",
                         UserPrompt::Icon::Information);
}

void frmCallPoints::saveOrTakeBack(const std::function<void()>& takeBack) {
    try {
        CallPoints.Save();
    } catch (const DatabaseError&) {
        // Each change here is saved at once: one the database refused is taken back, so that the
        // window shows what the engine pages with and no later save stores it unasked.
        takeBack();
        throw;
    }
}

void frmCallPoints::tellMainWindow() {
    m_mainWindow.reloadCallPointsAndResidents();
}

bool frmCallPoints::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui->cmdAdd && (type == QEvent::MouseButtonPress ||
                                  type == QEvent::MouseButtonRelease || type == QEvent::KeyPress))
        m_addModifiers = static_cast<QInputEvent*>(event)->modifiers();
    if (watched == ui->lvItems && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeCallPoint();
        return true;
    }
    if (watched == ui->lvItems->viewport() && type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* row = ui->lvItems->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton) {
            if (row != nullptr)
                ui->lvItems->setCurrentItem(row);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmCallPoints::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The groups and residents are kept in other windows; show them as they are now.
    if (m_shownBefore)
        guarded("The Pager Groups could not be loaded. ", [this] {
            LoadAndDisplayPagerGroups();
            fillResidents();
            lvItems_ItemClick();
        });
    m_shownBefore = true;
}
