/*
 * Edits pager groups and their pagers as a two-level tree, with groups at the top and each pager
 * nested under the group whose ID it carries. Each node is keyed "G<id>" or "P<id>". Selecting a
 * node fills either the group panel or the pager panel, and each field edit is written at once
 * into the in-memory row of m_shownGroupId or m_shownPagerId, where 0 means no row. Leaving a
 * field, clicking a box, renaming, ticking or closing saves the collection to the database, and
 * the day graph is redrawn from the saved groups. m_filling is true whenever the window itself
 * changes a widget, so the change signals that follow are not taken as edits. guarded catches each
 * std::exception and shows it as a message.
 */
#include "frmPagers.h"
#include "ui_frmPagers.h"

#include "AdministratorMode.h"
#include "Clock.h"
#include "EscalationDelayText.h"
#include "ListUtilities.h"
#include "ReportLauncher.h"
#include "SelectAllOnEntry.h"
#include "TimeFieldKeyFilter.h"
#include "TimeOfDay.h"
#include "UserPrompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <exception>
#include <limits>

namespace {

// Title of every message box and question this window shows.
const QString WindowTitle = QStringLiteral("Pagers");
// Colour value 255: pure red.
const QColor Invalid(255, 0, 0);

// The key's first letter tells the two node kinds apart; parseNodeKey reads it back lowercased, so
// "G7" becomes kind 'g'.
QString groupKey(qint32 id) {
    return "G" + QString::number(id);
}
QString pagerKey(qint32 id) {
    return "P" + QString::number(id);
}

// A pager number as typed: a whole number, 0 or more.
bool parsePagerNumber(const QString& text, qint32& number) {
    // toUInt refuses signs and non-digits, so "-1" and "abc" fail while "012" gives 12; values
    // above 2147483647 are refused so the cast cannot wrap, and number is left untouched on
    // failure.
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    if (!ok || value > uint(std::numeric_limits<qint32>::max()))
        return false;
    number = qint32(value);
    return true;
}

QString timeText(const QTime& time) {
    // Seconds are shown only when they are not zero: 08:00:00 becomes "08:00", and 08:00:30
    // becomes "08:00:30".
    return time.toString(time.second() == 0 ? "HH:mm" : "HH:mm:ss");
}

// "Seniors: 08:00 to 20:00, paged after 3 minutes", and whether the group is switched off.
QString scheduleToolTip(const clsPagerGroup& group) {
    return group.Name() + ": " + timeText(group.ScheduledStartTime()) + " to " +
           timeText(group.ScheduledEndTime()) + ", " +
           EscalationDelayText(group.EscalateAfterMinutes()) +
           (group.Enabled() ? QString() : QStringLiteral(" (switched off)"));
}

// Changes only the Text role of a copy of the field's palette; a valid value turns the text back
// to black, clearing an earlier red.
void setTextColour(QWidget* field, bool valid) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, valid ? QColor(Qt::black) : Invalid);
    field->setPalette(palette);
}

} // namespace

frmPagers::frmPagers(const QSqlDatabase& db, const Clock& clock, UserPrompt& prompt,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmPagers>()), m_db(db), m_clock(clock),
      m_prompt(prompt) {
    ui->setupUi(this);
    ui->GraphGroupSchedule->setClock(&clock);
    ui->GraphDaySchedule->setClock(&clock);
    new TimeFieldKeyFilter(ui->txtScheduleStartTime, ".:");
    new TimeFieldKeyFilter(ui->txtScheduleEndTime, ".: APMapm");
    selectAllOnEntry(ui->txtScheduleStartTime);
    selectAllOnEntry(ui->txtScheduleEndTime);
    ui->tvwItems->installEventFilter(this);
    ui->tvwItems->viewport()->installEventFilter(this);
    connectFields();
    // Runs load through guarded, so a database failure at opening shows a message and leaves an
    // empty window instead of throwing out of the constructor.
    guarded([this] { load(); });
}

frmPagers::~frmPagers() = default;

void frmPagers::load() {
    m_groups.Init(m_db);
    m_pagers.Init(m_db);
    m_groups.Load(false);
    m_pagers.Load(-1, false);
    // Only a database with neither groups nor pagers gets the two starting groups; the reload that
    // follows gives the collection their stored rows.
    if (m_groups.Count() == 0 && m_pagers.Count() == 0) {
        m_groups.Add("Group A");
        m_groups.Add("Group B");
        m_groups.Load(false);
    }
    fillUserList();
    fillTree();
    if (QTreeWidgetItem* first = ui->tvwItems->topLevelItem(0))
        selectAndShow(ListItemKey(first));
    doSecurityStuff();
}

void frmPagers::connectFields() {
    connect(ui->cmdAddGroup, &QPushButton::clicked, this, &frmPagers::addGroup);
    connect(ui->cmdAddPager, &QPushButton::clicked, this, &frmPagers::addPager);
    connect(ui->cmdRemove, &QPushButton::clicked, this, &frmPagers::removeSelected);
    connect(ui->cmdReport, &QPushButton::clicked, this, &frmPagers::showReport);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmPagers::save);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // Selections the window makes itself happen under m_filling and are shown by their own caller,
    // so they are not shown twice.
    connect(ui->tvwItems, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            guarded([this, item] { showNode(item); });
    });
    connect(ui->tvwItems, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            guarded([this, item] { nodeChanged(item); });
    });

    // Each change goes into the shown row at once; leaving the field saves the collection.
    // A text that is no whole number (or out of range) is shown red and leaves the value as it was.
    const auto onGroupEdit = [this](QLineEdit* field, int minimum, int maximum,
                                    void (clsPagerGroup::*set)(qint32)) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field, minimum, maximum, set](const QString& text) {
                    // A shown pager or no selection leaves m_shownGroupId at 0, and the group
                    // fields then write nothing.
                    if (m_filling || m_shownGroupId == 0)
                        return;
                    bool ok = false;
                    const int value = text.trimmed().toInt(&ok);
                    const bool valid = ok && value >= minimum && value <= maximum;
                    setTextColour(field, valid);
                    if (valid)
                        guarded([&] { (m_groups.ItemsByID(m_shownGroupId).*set)(value); });
                });
        connect(field, &QLineEdit::editingFinished, this, &frmPagers::saveGroups);
    };
    constexpr int NoLimit = std::numeric_limits<int>::max();
    // An interval of 0 would repeat a page at every tick.
    onGroupEdit(ui->txtIntervalBetweenPages, 1, NoLimit, &clsPagerGroup::setPageInterval);
    onGroupEdit(ui->txtMaxRepeatPages, 0, NoLimit, &clsPagerGroup::setMaximumRepageNumber);
    // The escalation delay's upper bound comes from the group class; the other two fields have no
    // upper limit.
    onGroupEdit(ui->txtEscalateAfterMinutes, 0, clsPagerGroup::MaximumEscalateAfterMinutes,
                &clsPagerGroup::setEscalateAfterMinutes);

    // A click is a finished edit, so it saves at once. doSecurityStuff runs again because the time
    // fields are enabled only while this box is ticked.
    connect(ui->chkIsScheduled, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_shownGroupId == 0)
            return;
        guarded([&] { m_groups.ItemsByID(m_shownGroupId).setFollowsSchedule(ticked); });
        doSecurityStuff();
        showGroupGraph();
        saveGroups();
    });
    connect(ui->txtScheduleStartTime, &QLineEdit::textChanged, this, [this] { timeEdited(true); });
    connect(ui->txtScheduleEndTime, &QLineEdit::textChanged, this, [this] { timeEdited(false); });
    connect(ui->txtScheduleStartTime, &QLineEdit::editingFinished, this, &frmPagers::saveGroups);
    connect(ui->txtScheduleEndTime, &QLineEdit::editingFinished, this, &frmPagers::saveGroups);

    // Generic over the field and its signal, so the combo's editTextChanged and the line edits'
    // textChanged share one handler; these texts are stored as typed, without checks.
    const auto onPagerEdit = [this](auto* field, auto changed,
                                    void (clsPager::*set)(const QString&)) {
        connect(field, changed, this, [this, set](const QString& text) {
            if (!m_filling && m_shownPagerId != 0)
                guarded([&] { (m_pagers.ItemsByID(m_shownPagerId).*set)(text); });
        });
    };
    onPagerEdit(ui->cboPagerUser, &QComboBox::editTextChanged, &clsPager::setUserName);
    onPagerEdit(ui->txtPagerDescription, &QLineEdit::textChanged, &clsPager::setDescription);
    onPagerEdit(ui->txtPagerCapCode, &QLineEdit::textChanged, &clsPager::setCapCode);
    // The combo has no editingFinished of its own; leaving its line edit saves.
    connect(ui->cboPagerUser->lineEdit(), &QLineEdit::editingFinished, this,
            &frmPagers::savePagers);
    connect(ui->txtPagerDescription, &QLineEdit::editingFinished, this, &frmPagers::savePagers);
    connect(ui->txtPagerCapCode, &QLineEdit::editingFinished, this, &frmPagers::savePagers);
    connect(ui->chkPagerSystemMessages, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_shownPagerId == 0)
            return;
        guarded([&] { m_pagers.ItemsByID(m_shownPagerId).setCanRecieveSystemMsgs(ticked); });
        savePagers();
    });
}

void frmPagers::doSecurityStuff() {
    const bool admin = AdministratorMode::isOn();
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->cmdAddGroup, ui->cmdAddPager, ui->cmdRemove, ui->txtIntervalBetweenPages,
             ui->txtMaxRepeatPages, ui->txtEscalateAfterMinutes, ui->chkIsScheduled,
             ui->cboPagerUser, ui->txtPagerDescription, ui->txtPagerCapCode,
             ui->chkPagerSystemMessages})
        control->setEnabled(admin);
    const bool times = admin && ui->chkIsScheduled->isChecked();
    ui->txtScheduleStartTime->setEnabled(times);
    ui->txtScheduleEndTime->setEnabled(times);
    // Holds m_filling while the check boxes are locked or unlocked, so any itemChanged this causes
    // is not read as a tick; the rollback restores the earlier value, which keeps fillTree's own
    // setting intact.
    const QScopedValueRollback filling(m_filling, true);
    SetCheckBoxesLocked(ui->tvwItems, !admin);
}

// Rebuilds the whole tree from the collections by matching each pager's group ID against each
// loaded group; a pager whose group ID matches no loaded group gets no node. It ends by hiding the
// panels, so callers reselect afterwards.
void frmPagers::fillTree() {
    m_filling = true;
    ui->tvwItems->clear();
    for (int g = 0; g < m_groups.Count(); ++g) {
        clsPagerGroup& group = m_groups.Items(g);
        const qint32 groupId = group.ID();
        auto* node = new QTreeWidgetItem(ui->tvwItems, {group.Name()});
        SetListItemKey(node, groupKey(groupId));
        // Checkable so that a tick switches the group on or off, and editable so that F2 renames
        // it; nodeChanged tells the two changes apart.
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        node->setCheckState(0, group.Enabled() ? Qt::Checked : Qt::Unchecked);
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        for (int p = 0; p < m_pagers.Count(); ++p) {
            clsPager& pager = m_pagers.Items(p);
            if (pager.PagerGroupID() != groupId)
                continue;
            auto* child = new QTreeWidgetItem(node, {QString::number(pager.Number())});
            SetListItemKey(child, pagerKey(pager.ID()));
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            child->setCheckState(0, pager.Enabled() ? Qt::Checked : Qt::Unchecked);
            // A pager without a cap code cannot be reached by the pager unit.
            if (pager.CapCode().trimmed().isEmpty())
                child->setForeground(0, Invalid);
        }
        node->setExpanded(true);
    }
    SetCheckBoxesLocked(ui->tvwItems, !AdministratorMode::isOn());
    m_filling = false;
    hidePanels();
    displayGraphDaySchedule();
}

// Builds the user suggestions from the distinct non-blank user names in pager order; the duplicate
// check is case-sensitive, so "Ann" and "ann" both stay.
void frmPagers::fillUserList() {
    QStringList users;
    for (int p = 0; p < m_pagers.Count(); ++p) {
        const QString user = m_pagers.Items(p).UserName();
        if (!user.trimmed().isEmpty() && !users.contains(user))
            users << user;
    }
    m_filling = true;
    ui->cboPagerUser->clear();
    ui->cboPagerUser->addItems(users);
    m_filling = false;
}

void frmPagers::displayGraphDaySchedule() {
    DayTimeIntervalsGraph* graph = ui->GraphDaySchedule;
    // Draws each scheduled group's hours. For example, with A scheduled 08:00 to 20:00 and B
    // unscheduled and enabled, only A is drawn and no hour is marked uncovered. An unscheduled
    // group that is switched off does not count.
    graph->Clear();
    // An enabled group without a schedule is paged all day: then no hour is uncovered.
    bool pagedAllDay = false;
    for (int g = 0; g < m_groups.Count(); ++g) {
        clsPagerGroup& group = m_groups.Items(g);
        if (group.FollowsSchedule())
            graph->Add(group.ScheduledStartTime(), group.ScheduledEndTime(), group.Name(),
                       group.Enabled(), scheduleToolTip(group));
        else if (group.Enabled())
            pagedAllDay = true;
    }
    graph->setMarkUncovered(!pagedAllDay);
    const bool any = graph->Count() > 0;
    // With no scheduled group, the graph and its label are hidden.
    graph->setVisible(any);
    ui->lblGraphDaySchedule->setVisible(any);
    graph->setDisplayNowMarker(true);
    graph->Paint();
}

frmPagers::NodeKey frmPagers::parseNodeKey(const QTreeWidgetItem* item) {
    const QString key = ListItemKey(item);
    // An empty key gives a null kind that matches neither 'g' nor 'p', so every caller ignores
    // such a node.
    return {key.isEmpty() ? QChar() : key.at(0).toLower(), IDFromKey(key)};
}

void frmPagers::showNode(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        hidePanels();
        return;
    }
    const NodeKey key = parseNodeKey(item);
    if (key.kind == u'g')
        showGroup(key.id);
    else if (key.kind == u'p')
        showPager(key.id);
}

// The fields are filled under m_filling so their textChanged handlers do not write back. The ID is
// set only afterwards, and the colours are reset because red left by another group's rejected text
// would otherwise stay.
void frmPagers::showGroup(qint32 id) {
    clsPagerGroup& group = m_groups.ItemsByID(id);
    m_filling = true;
    ui->lblGroupName->setText(group.Name());
    ui->txtIntervalBetweenPages->setText(QString::number(group.PageInterval()));
    ui->txtMaxRepeatPages->setText(QString::number(group.MaximumRepageNumber()));
    ui->txtEscalateAfterMinutes->setText(QString::number(group.EscalateAfterMinutes()));
    ui->chkIsScheduled->setChecked(group.FollowsSchedule());
    ui->txtScheduleStartTime->setText(timeText(group.ScheduledStartTime()));
    ui->txtScheduleEndTime->setText(timeText(group.ScheduledEndTime()));
    m_filling = false;
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui->txtIntervalBetweenPages, ui->txtMaxRepeatPages, ui->txtEscalateAfterMinutes,
             ui->txtScheduleStartTime, ui->txtScheduleEndTime})
        setTextColour(field, true);
    m_shownGroupId = id;
    m_shownPagerId = 0;
    ui->picPager->hide();
    ui->picGroups->show();
    showGroupGraph();
    doSecurityStuff();
}

// Reads m_shownGroupId, so it may only run while a group is shown.
void frmPagers::showGroupGraph() {
    clsPagerGroup& group = m_groups.ItemsByID(m_shownGroupId);
    DayTimeIntervalsGraph* graph = ui->GraphGroupSchedule;
    graph->Clear();
    graph->Add(group.ScheduledStartTime(), group.ScheduledEndTime());
    graph->setVisible(group.FollowsSchedule());
    graph->Paint();
}

// Setting m_shownGroupId to 0 stops group field edits from reaching a group while a pager is
// shown.
void frmPagers::showPager(qint32 id) {
    clsPager& pager = m_pagers.ItemsByID(id);
    m_filling = true;
    ui->lblPagerNumber->setText("Pager #" + QString::number(pager.Number()));
    ui->cboPagerUser->setEditText(pager.UserName());
    ui->txtPagerDescription->setText(pager.Description());
    ui->txtPagerCapCode->setText(pager.CapCode());
    ui->chkPagerSystemMessages->setChecked(pager.CanRecieveSystemMsgs());
    m_filling = false;
    m_shownPagerId = id;
    m_shownGroupId = 0;
    ui->picGroups->hide();
    ui->picPager->show();
    doSecurityStuff();
}

void frmPagers::hidePanels() {
    m_shownGroupId = 0;
    m_shownPagerId = 0;
    ui->picGroups->hide();
    ui->picPager->hide();
}

// Selecting under m_filling keeps currentItemChanged from showing the node; showNode then runs
// once here and hides the panels when given no item.
void frmPagers::selectAndShow(const QString& key) {
    m_filling = true;
    const QTreeWidgetItem* item = SelectListItemByKey(ui->tvwItems, key);
    m_filling = false;
    showNode(item);
}

// Invalid text turns red and the group keeps its old time. Each valid keystroke updates the row
// and the group graph, and saving waits for editingFinished.
void frmPagers::timeEdited(bool start) {
    if (m_filling || m_shownGroupId == 0)
        return;
    QLineEdit* field = start ? ui->txtScheduleStartTime : ui->txtScheduleEndTime;
    const QString text = field->text();
    const bool valid = IsTimeOfDay(text);
    setTextColour(field, valid);
    if (!valid)
        return;
    guarded([&] {
        clsPagerGroup& group = m_groups.ItemsByID(m_shownGroupId);
        if (start)
            group.setScheduledStartTime(ParseTimeOfDay(text));
        else
            group.setScheduledEndTime(ParseTimeOfDay(text));
        showGroupGraph();
    });
}

// The day graph is redrawn after each save because the names, times and on/off states feed it.
void frmPagers::saveGroups() {
    guarded([this] {
        m_groups.Save();
        displayGraphDaySchedule();
    });
}

void frmPagers::savePagers() {
    guarded([this] { m_pagers.Save(); });
}

// itemChanged fires for both text and tick changes, so the node is compared with its row to find
// which changed. A changed text is handled as a rename, and the tick is looked at only when the
// text is unchanged.
void frmPagers::nodeChanged(QTreeWidgetItem* item) {
    const NodeKey key = parseNodeKey(item);
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (key.kind == u'g') {
        clsPagerGroup& group = m_groups.ItemsByID(key.id);
        if (item->text(0) != group.Name())
            renameGroup(item, key.id);
        else if (ticked != group.Enabled())
            nodeTicked(item, key, ticked);
    } else if (key.kind == u'p') {
        clsPager& pager = m_pagers.ItemsByID(key.id);
        if (item->text(0) != QString::number(pager.Number()))
            renamePager(item, key.id);
        else if (ticked != pager.Enabled())
            nodeTicked(item, key, ticked);
    }
}

// The row is changed first and then saved. On failure, both the row and the box are put back, and
// the error is rethrown so the caller's guarded shows it.
void frmPagers::nodeTicked(QTreeWidgetItem* item, const NodeKey& key, bool ticked) {
    setNodeEnabled(key, ticked);
    try {
        if (key.kind == u'g')
            m_groups.Save();
        else
            m_pagers.Save();
    } catch (const std::exception&) {
        // The box shows whom the engine pages, and the engine reads the database: a tick that
        // was not stored is taken back.
        setNodeEnabled(key, !ticked);
        m_filling = true;
        item->setCheckState(0, ticked ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
        throw;
    }
}

void frmPagers::setNodeEnabled(const NodeKey& key, bool enabled) {
    if (key.kind == u'g')
        m_groups.ItemsByID(key.id).setEnabled(enabled);
    else
        m_pagers.ItemsByID(key.id).setEnabled(enabled);
}

// Refused outside administrator mode, when blank after trimming, or when another group's ID is
// found under the name; each refusal beeps and restores the old text. The group's own name with
// extra spaces is accepted and stored trimmed.
void frmPagers::renameGroup(QTreeWidgetItem* item, qint32 id) {
    const QString oldName = m_groups.ItemsByID(id).Name();
    const QString name = item->text(0).trimmed();
    const int existing = m_groups.IndexOfPagerGroup(name);
    const bool taken = existing >= 0 && m_groups.Items(existing).ID() != id;
    if (!AdministratorMode::isOn() || name.isEmpty() || taken) {
        m_prompt.beep();
        restoreNodeText(item, oldName);
        return;
    }
    clsPagerGroup& group = m_groups.ItemsByID(id);
    group.setName(name);
    m_groups.Save();
    // The node is set from the stored name, and reselecting refreshes the panel's name label.
    restoreNodeText(item, m_groups.ItemsByID(id).Name());
    selectAndShow(groupKey(id));
    displayGraphDaySchedule();
}

// Example: pager 12 renamed "012" parses to 12 and finds itself, so the text goes back to "12"
// without a beep. Renamed 15 while another pager has 15, it beeps and the text is restored.
void frmPagers::renamePager(QTreeWidgetItem* item, qint32 id) {
    const QString oldText = QString::number(m_pagers.ItemsByID(id).Number());
    qint32 number = 0;
    if (!AdministratorMode::isOn() || !parsePagerNumber(item->text(0), number)) {
        m_prompt.beep();
        restoreNodeText(item, oldText);
        return;
    }
    // Another window may have added pagers since this one loaded; nothing typed here is lost.
    m_pagers.Save();
    // Edits are saved first so that the reload used for the duplicate check keeps them.
    m_pagers.Load(-1, false);
    const int existing = m_pagers.IndexOfNumber(number);
    if (existing >= 0) {
        // The pager's own number typed another way ("012") is no change.
        if (m_pagers.Items(existing).ID() != id)
            m_prompt.beep();
        restoreNodeText(item, oldText);
        return;
    }
    m_pagers.ItemsByID(id).setNumber(number);
    m_pagers.Save();
    restoreNodeText(item, QString::number(number));
    selectAndShow(pagerKey(id));
}

// Done under m_filling so the text change does not come back into nodeChanged as a rename.
void frmPagers::restoreNodeText(QTreeWidgetItem* item, const QString& text) {
    m_filling = true;
    item->setText(0, text);
    m_filling = false;
}

// A blank answer adds nothing. An existing name selects that group and beeps, and a new group is
// selected after the rebuild because fillTree hides the panels.
void frmPagers::addGroup() {
    guarded([this] {
        const QString name =
            m_prompt.input("Name that Group", "Please enter the name for this Group of Pager", "")
                .trimmed();
        if (name.isEmpty())
            return;
        const int existing = m_groups.IndexOfPagerGroup(name);
        if (existing >= 0) {
            selectAndShow(groupKey(m_groups.Items(existing).ID()));
            m_prompt.beep();
            return;
        }
        const qint32 id = m_groups.Add(name);
        fillTree();
        selectAndShow(groupKey(id));
    });
}

// A pager is added to the current group node, or to the group of the current pager node; with no
// node selected nothing is asked.
void frmPagers::addPager() {
    const QTreeWidgetItem* current = ui->tvwItems->currentItem();
    if (current == nullptr)
        return;
    guarded([this, current] {
        qint32 number = 0;
        // Asks again until a valid number or a blank answer is given: "abc" repeats the question
        // and "" stops it.
        for (;;) {
            const QString answer =
                m_prompt.input("Number that Pager", "Please enter a Number for this Pager", "");
            if (answer.trimmed().isEmpty())
                return;
            if (parsePagerNumber(answer, number))
                break;
        }
        const NodeKey key = parseNodeKey(current);
        const qint32 groupId =
            key.kind == u'g' ? key.id : m_pagers.ItemsByID(key.id).PagerGroupID();
        const int existing = m_pagers.IndexOfNumber(number);
        // A number used by any pager, in any group, selects that pager and beeps instead of
        // adding.
        if (existing >= 0) {
            selectAndShow(pagerKey(m_pagers.Items(existing).ID()));
            m_prompt.beep();
            return;
        }
        if (groupId <= 0)
            return;
        m_pagers.Add(number, groupId);
        fillTree();
        // Add's result is not used, so the new pager is found again by its number to get its ID.
        selectAndShow(pagerKey(m_pagers.Items(m_pagers.IndexOfNumber(number)).ID()));
    });
}

void frmPagers::removeSelected() {
    const QTreeWidgetItem* current = ui->tvwItems->currentItem();
    if (current == nullptr)
        return;
    guarded([this, current] {
        const NodeKey key = parseNodeKey(current);
        const QString text = current->text(0);
        // A group's pagers would stay in the database without a node to reach them by, and
        // their numbers could never be given again.
        if (key.kind == u'g' && hasPagers(key.id)) {
            m_prompt.message(WindowTitle,
                             "'" + text + "' still has pagers. Remove its pagers first.",
                             UserPrompt::Icon::Exclamation);
            return;
        }
        // Only a pager, or a group without pagers, gets this far.
        if (m_prompt.askYesNo(WindowTitle, "Are you sure you want to delete '" + text + "'?") !=
            UserPrompt::Answer::Yes)
            return;
        if (key.kind == u'g')
            m_groups.Remove(key.id);
        else
            m_pagers.Remove(key.id);
        fillTree();
    });
}

// Load's returned count for the group decides.
bool frmPagers::hasPagers(qint32 groupId) const {
    // Asks the database, so pagers saved by anyone since this window loaded count too.
    clsPagers inGroup;
    inGroup.Init(m_db);
    return inGroup.Load(groupId, false) > 0;
}

// Only a group node opens the report; with a pager node selected the button does nothing.
void frmPagers::showReport() {
    const QTreeWidgetItem* current = ui->tvwItems->currentItem();
    if (current == nullptr)
        return;
    const NodeKey key = parseNodeKey(current);
    if (key.kind == u'g')
        guarded([&] { ReportLauncher::showPagerGroupCallPoints(m_db, key.id, this); });
}

void frmPagers::save() {
    guarded([this] {
        m_pagers.Save();
        m_groups.Save();
        if (m_shownGroupId != 0)
            showGroup(m_shownGroupId);
        displayGraphDaySchedule();
    });
}

// Catches only std::exception, and puts its what() text under a fixed first line.
void frmPagers::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        m_prompt.message(WindowTitle,
                         "There was a problem with the pagers and groups.\n" +
                             QString::fromStdString(error.what()),
                         UserPrompt::Icon::Critical);
    }
}

// Even when the save fails and a message is shown, the window still closes, because the event is
// passed on and not ignored.
void frmPagers::closeEvent(QCloseEvent* event) {
    // A field still being typed in has not been left: its change is saved here.
    guarded([this] {
        m_pagers.Save();
        m_groups.Save();
    });
    QWidget::closeEvent(event);
}

bool frmPagers::eventFilter(QObject* watched, QEvent* event) {
    // F2 is always consumed; it opens the editor only in administrator mode and with a current
    // node.
    if (watched == ui->tvwItems && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        QTreeWidgetItem* current = ui->tvwItems->currentItem();
        if (current != nullptr && AdministratorMode::isOn())
            ui->tvwItems->editItem(current, 0);
        return true;
    }
    // A click on empty space in the tree clears the current node and the selection under
    // m_filling, then hides both panels; the event is still passed on.
    if (watched == ui->tvwItems->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (ui->tvwItems->itemAt(mouse->position().toPoint()) == nullptr) {
            m_filling = true;
            ui->tvwItems->setCurrentItem(nullptr);
            ui->tvwItems->clearSelection();
            m_filling = false;
            hidePanels();
        }
    }
    return QWidget::eventFilter(watched, event);
}
