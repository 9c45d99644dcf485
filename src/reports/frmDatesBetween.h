#pragma once

#include "ActivityPeriod.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <memory>

namespace Ui {
class frmDatesBetween;
}
class UserPrompt;

// The two-page wizard in which the activity report's period and call points are chosen. It is
// made once and hidden between uses, so its answers are there again next time.
class frmDatesBetween : public QDialog {
    Q_OBJECT
public:
    frmDatesBetween(const QSqlDatabase& db, UserPrompt& prompt, const QDate& today,
                    QWidget* parent = nullptr);
    ~frmDatesBetween() override;

    // Back to the first page; the stored results stay.
    void resetForm();
    // Shows the wizard modally from its first page, following today's date; true when it was
    // finished with a period.
    bool run(const QDate& today);
    // While a number of days is chosen, the period ends today: "Today" is always today, even in
    // a wizard first opened days ago. A chosen date range stays as it was.
    void followToday(const QDate& today);

    // The results stored at the last Finish; hasResults is false until the first one.
    bool hasResults() const noexcept { return m_hasResults; }
    const ActivityPeriod& period() const noexcept { return m_period; }

    void next();
    void previous();

private:
    void loadCallPoints();
    void applyTimeframe();
    void finish();

    std::unique_ptr<Ui::frmDatesBetween> ui;
    QSqlDatabase m_db;
    UserPrompt& m_prompt;
    ActivityPeriod m_period;
    bool m_hasResults = false;
    // Set while the wizard itself changes the dates, so only the user's changes pick an option.
    bool m_applying = false;
};
