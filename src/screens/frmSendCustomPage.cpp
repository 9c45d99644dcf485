#include "frmSendCustomPage.h"

#include "FormatString.h"
#include "RememberedValues.h"
#include "UserPrompt.h"
#include "clsPagerGroups.h"
#include "clsPagerQueue.h"
#include "clsPagers.h"
#include "ui_frmSendCustomPage.h"

#include <QShowEvent>

#include <exception>

namespace {

const QString MessageSection = QStringLiteral("Custom Message");
const QString MessageKey = QStringLiteral("Last Message Sent");
const QString GroupKeyPrefix = QStringLiteral("g");
constexpr qint16 Priority = 1;

} // namespace

frmSendCustomPage::frmSendCustomPage(Services services, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSendCustomPage>()),
      m_services(std::move(services)) {
    ui->setupUi(this);
    connect(ui->txtMessage, &QLineEdit::textChanged, this, &frmSendCustomPage::updateSend);
    connect(ui->cboPagers, &QComboBox::currentIndexChanged, this, &frmSendCustomPage::updateSend);
    connect(ui->cmdSend, &QPushButton::clicked, this, &frmSendCustomPage::send);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmSendCustomPage::~frmSendCustomPage() = default;

void frmSendCustomPage::showEvent(QShowEvent* event) {
    // Each opening shows the groups as they are now; a window brought back from the taskbar keeps
    // what is typed.
    if (!event->spontaneous())
        load();
    QDialog::showEvent(event);
}

void frmSendCustomPage::load() {
    ui->cboPagers->clear();
    ui->cboPagers->addItem(QString(), QStringLiteral("k0"));
    try {
        clsPagerGroups groups;
        groups.Init(m_services.db);
        groups.Load();
        clsPagers pagers;
        pagers.Init(m_services.db);
        for (int i = 0; i < groups.Count(); ++i) {
            const clsPagerGroup& group = groups.Items(i);
            pagers.Load(group.ID());
            QString units;
            for (int p = 0; p < pagers.Count(); ++p) {
                const clsPager& pager = pagers.Items(p);
                units = FormatString(QStringLiteral("{0}#{1} {2}, "),
                                     {units, pager.Number(), pager.UserName()});
            }
            units.chop(2);
            ui->cboPagers->addItem(group.Name() + " (Pager units: " +
                                       (units.isEmpty() ? QStringLiteral("None") : units) + ")",
                                   GroupKeyPrefix + QString::number(group.ID()));
        }
    } catch (const std::exception& e) {
        m_services.prompt.message(
            windowTitle(), "The pager groups could not be read.\n\n" + QString::fromUtf8(e.what()),
            UserPrompt::Icon::Exclamation);
    }
    ui->cboPagers->setCurrentIndex(0);
    ui->txtMessage->setText(RememberedValues::getValue(MessageSection, MessageKey, QString()));
    ui->txtMessage->selectAll();
    ui->txtMessage->setFocus();
    updateSend();
}

void frmSendCustomPage::updateSend() {
    ui->cmdSend->setEnabled(!ui->txtMessage->text().trimmed().isEmpty() &&
                            !ui->cboPagers->currentText().trimmed().isEmpty());
}

QString frmSendCustomPage::unreachable(qint32 groupId) {
    clsPagerGroups groups;
    groups.Init(m_services.db);
    groups.Load();
    const int index = groups.IndexOfPagerGroupID(groupId);
    if (index < 0)
        return QStringLiteral("The page was not sent: the pager group no longer exists.");
    const clsPagerGroup& group = groups.Items(index);
    if (!group.Enabled())
        return QStringLiteral("The page was not sent: the pager group %1 is not enabled.")
            .arg(group.Name());
    clsPagers pagers;
    pagers.Init(m_services.db);
    pagers.Load(groupId, true);
    if (pagers.Count() == 0)
        return QStringLiteral("The page was not sent: the pager group %1 has no enabled pager.")
            .arg(group.Name());
    return {};
}

void frmSendCustomPage::send() {
    if (!ui->cmdSend->isEnabled())
        return;
    const QString message = ui->txtMessage->text();
    const qint32 groupId =
        ui->cboPagers->currentData().toString().mid(GroupKeyPrefix.size()).toInt();
    // A page that would reach nobody is refused here rather than vanishing in the queue.
    try {
        const QString refusal = unreachable(groupId);
        if (!refusal.isEmpty()) {
            m_services.prompt.message(windowTitle(), refusal, UserPrompt::Icon::Exclamation);
            return;
        }
    } catch (const std::exception& e) {
        m_services.prompt.message(windowTitle(),
                                  "The page was not sent: the pager groups could not be read.\n\n" +
                                      QString::fromUtf8(e.what()),
                                  UserPrompt::Icon::Exclamation);
        return;
    }
    accept();
    RememberedValues::setValue(MessageSection, MessageKey, message);
    bool ignored = false;
    m_services.queue.Add(QString::number(m_services.nextCustomPageNumber), Priority, message,
                         groupId, QStringLiteral("NN"), ignored);
    --m_services.nextCustomPageNumber;
}
