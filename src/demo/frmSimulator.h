#pragma once

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class SimulatedUnits;

namespace Ui {
class frmSimulator;
}

// The demo's DSD and pager unit on the screen: one button per call point of the home (press =
// call, press again = cancel) and the pager unit's display with every command it received.
class frmSimulator : public QWidget {
    Q_OBJECT
public:
    // The buttons are the call points of the database at the time of the call.
    frmSimulator(const QSqlDatabase& db, SimulatedUnits& units, QWidget* parent = nullptr);
    ~frmSimulator() override;

    const std::vector<QPushButton*>& callPointButtons() const { return m_buttons; }
    // The lines of the pager unit's display, oldest first.
    QStringList pagerUnitLines() const;

protected:
    // The user's close only minimises: the demo needs its call points as long as it runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void addCallPointButtons(const QSqlDatabase& db);
    void callPointToggled(const QString& number, bool calling);
    void showPagerUnitLine(const QString& line);

    std::unique_ptr<Ui::frmSimulator> ui;
    SimulatedUnits& m_units;
    std::vector<QPushButton*> m_buttons;
};
