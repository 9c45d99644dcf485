#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include <memory>

class clsPagerQueue;
class UserPrompt;

namespace Ui {
class frmSendCustomPage;
}

// A page typed by hand for every pager of one group. The window only opens a queue item with the
// text and the group; the queue tick pages it like a call, under the next negative number.
class frmSendCustomPage : public QDialog {
    Q_OBJECT
public:
    struct Services {
        QSqlDatabase db;
        clsPagerQueue& queue;
        UserPrompt& prompt;
        // The number of the next custom page: -1 at the program's start, lowered by each send.
        qint32& nextCustomPageNumber;
    };

    explicit frmSendCustomPage(Services services, QWidget* parent = nullptr);
    ~frmSendCustomPage() override;

    // What opening the window shows: the groups with their pagers, and the last message sent.
    void load();
    void send();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateSend();
    // Why the group can page nobody; empty when it has an enabled pager.
    QString unreachable(qint32 groupId);

    std::unique_ptr<Ui::frmSendCustomPage> ui;
    Services m_services;
};
