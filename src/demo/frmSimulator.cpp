#include "frmSimulator.h"

#include "DemoHome.h"
#include "SimulatedUnits.h"
#include "clsCallpoints.h"
#include "ui_frmSimulator.h"

#include <QCloseEvent>
#include <QPushButton>

#include <exception>

namespace {

constexpr int ButtonColumns = 4;
// The display keeps the latest commands, as a real unit's would.
constexpr int DisplayLines = 500;

} // namespace

frmSimulator::frmSimulator(const QSqlDatabase& db, SimulatedUnits& units, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmSimulator>()), m_units(units) {
    ui->setupUi(this);
    ui->lblHint->setText(
        "This is the demo: the call points below stand for the nurse-call unit, the list for the "
        "pager unit. The administrator password is \"" +
        DemoHome::AdministratorPassword + "\".");
    addCallPointButtons(db);
    connect(&m_units, &SimulatedUnits::pagerUnitReceived, this, &frmSimulator::showPagerUnitLine);
}

frmSimulator::~frmSimulator() = default;

void frmSimulator::addCallPointButtons(const QSqlDatabase& db) {
    clsCallpoints callPoints;
    callPoints.Init(db);
    try {
        callPoints.Load();
    } catch (const std::exception& e) {
        ui->lblHint->setText("The call points could not be read: " + QString::fromUtf8(e.what()));
        return;
    }
    for (int i = 0; i < callPoints.Count(); ++i) {
        const clsCallPointItem& callPoint = callPoints.Items(i);
        const QString number = callPoint.Number();
        auto* button = new QPushButton(callPoint.DisplayName() + "\n" + number);
        button->setObjectName("cmdCallPoint" + number);
        button->setCheckable(true);
        connect(button, &QPushButton::toggled, this,
                [this, number](bool calling) { callPointToggled(number, calling); });
        ui->grdCallPoints->addWidget(button, i / ButtonColumns, i % ButtonColumns);
        m_buttons.push_back(button);
    }
    // The first call point can be pressed with the space bar at once.
    if (!m_buttons.empty())
        m_buttons.front()->setFocus();
}

void frmSimulator::callPointToggled(const QString& number, bool calling) {
    const QString code = (calling ? QStringLiteral("NN") : QStringLiteral("NC")) + number;
    if (!m_units.sendCode(code))
        showPagerUnitLine("(the DSD line did not take " + code + ")");
}

void frmSimulator::showPagerUnitLine(const QString& line) {
    ui->lstPagerUnit->addItem(line);
    while (ui->lstPagerUnit->count() > DisplayLines)
        delete ui->lstPagerUnit->takeItem(0);
    ui->lstPagerUnit->scrollToBottom();
}

QStringList frmSimulator::pagerUnitLines() const {
    QStringList lines;
    for (int i = 0; i < ui->lstPagerUnit->count(); ++i)
        lines << ui->lstPagerUnit->item(i)->text();
    return lines;
}

void frmSimulator::closeEvent(QCloseEvent* event) {
    // The program's own end closes the window; only the user's close box is turned away.
    if (!event->spontaneous())
        return;
    event->ignore();
    showMinimized();
}
