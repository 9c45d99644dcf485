#include "frmDatesBetween.h"
#include "ui_frmDatesBetween.h"

#include "CallPointFilter.h"
#include "DatabaseError.h"
#include "UserPrompt.h"
#include "clsCallpoints.h"

namespace {
const char* const Title = "Reporting dates";
}

frmDatesBetween::frmDatesBetween(const QSqlDatabase& db, UserPrompt& prompt, const QDate& today,
                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDatesBetween>()), m_db(db), m_prompt(prompt) {
    ui->setupUi(this);
    ui->dtTo->setDate(today);
    ui->timeFrom->setTime(QTime(0, 0, 0));
    ui->TimeTo->setTime(QTime(23, 59, 59));
    const std::pair<const char*, int> timeframes[] = {{"Today", 0},
                                                      {"past 7 days", -7},
                                                      {"past 14 days", -14},
                                                      {"past 31 days", -31},
                                                      {"past 90 days", -90}};
    for (const auto& [text, days] : timeframes)
        ui->cboTimeframe->addItem(text, days);
    ui->cboTimeframe->setCurrentIndex(0);
    applyTimeframe();
    ui->txtSelectedCallPoints->clear();
    loadCallPoints();

    connect(ui->cboTimeframe, &QComboBox::activated, this, [this] {
        ui->optNumberOfDays->setChecked(true);
        applyTimeframe();
    });
    const auto pickRange = [this] {
        if (!m_applying)
            ui->optDateRange->setChecked(true);
    };
    connect(ui->dtFrom, &QDateEdit::dateChanged, this, pickRange);
    connect(ui->dtTo, &QDateEdit::dateChanged, this, pickRange);
    connect(ui->optNumberOfDays, &QRadioButton::clicked, this, &frmDatesBetween::applyTimeframe);
    connect(ui->optDateRange, &QRadioButton::clicked, this, &frmDatesBetween::applyTimeframe);
    connect(ui->cboCallPoint, &QComboBox::activated, this,
            [this] { ui->optCallPoint->setChecked(true); });
    connect(ui->txtSelectedCallPoints, &QLineEdit::textEdited, this,
            [this] { ui->optSelectedCallPoints->setChecked(true); });
    connect(ui->cmdNext, &QPushButton::clicked, this, &frmDatesBetween::next);
    connect(ui->cmdPrevious, &QPushButton::clicked, this, &frmDatesBetween::previous);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resetForm();
}

frmDatesBetween::~frmDatesBetween() = default;

void frmDatesBetween::resetForm() {
    ui->stkPages->setCurrentIndex(0);
    ui->cmdNext->setText("Next >");
    ui->cmdPrevious->setEnabled(false);
}

bool frmDatesBetween::run(const QDate& today) {
    resetForm();
    followToday(today);
    loadCallPoints();
    return exec() == QDialog::Accepted;
}

void frmDatesBetween::followToday(const QDate& today) {
    if (!ui->optNumberOfDays->isChecked())
        return;
    m_applying = true;
    ui->dtTo->setDate(today);
    m_applying = false;
    applyTimeframe();
}

void frmDatesBetween::next() {
    if (ui->stkPages->currentIndex() == 0) {
        ui->stkPages->setCurrentIndex(1);
        ui->cmdNext->setText("Finish");
        ui->cmdPrevious->setEnabled(true);
        return;
    }
    finish();
}

void frmDatesBetween::previous() {
    resetForm();
}

// Read afresh at every use, so call points added since the last report are offered; the
// chosen one stays chosen.
void frmDatesBetween::loadCallPoints() {
    const QString chosen = ui->cboCallPoint->currentData().toString();
    ui->cboCallPoint->clear();
    try {
        clsCallpoints callPoints;
        callPoints.Init(m_db);
        callPoints.Load();
        for (int i = 0; i < callPoints.Count(); ++i) {
            const clsCallPointItem& item = callPoints.Items(i);
            ui->cboCallPoint->addItem(item.DisplayName(), "k" + item.Number());
        }
    } catch (const DatabaseError& e) {
        m_prompt.message(Title, "The call points could not be read: " + e.message(),
                         UserPrompt::Icon::Exclamation);
    }
    const int index = ui->cboCallPoint->findData(chosen);
    ui->cboCallPoint->setCurrentIndex(index >= 0 ? index : 0);
}

void frmDatesBetween::applyTimeframe() {
    m_applying = true;
    ui->dtFrom->setDate(ui->dtTo->date().addDays(ui->cboTimeframe->currentData().toInt()));
    m_applying = false;
}

void frmDatesBetween::finish() {
    ActivityPeriod period;
    period.from = QDateTime(ui->dtFrom->date(), ui->timeFrom->time());
    period.to = QDateTime(ui->dtTo->date(), ui->TimeTo->time());
    if (period.from > period.to) {
        m_prompt.message(Title, "The From date and time is after the To date and time.",
                         UserPrompt::Icon::Exclamation);
        return;
    }
    if (ui->optSelectedCallPoints->isChecked()) {
        const CallPointFilter filter(ui->txtSelectedCallPoints->text());
        if (!filter.isValid()) {
            m_prompt.message(Title, filter.error(), UserPrompt::Icon::Exclamation);
            return;
        }
        period.callPointCodes = filter.codes();
    } else if (ui->optCallPoint->isChecked() && ui->cboCallPoint->currentIndex() >= 0) {
        period.callPointCodes << ui->cboCallPoint->currentData().toString().mid(1);
    }
    m_period = period;
    m_hasResults = true;
    accept();
}
