#include "GroupCopyMark.h"

#include "Database.h"

#include <QSqlQuery>

GroupCopyMark GroupCopyMark::read(const QSqlDatabase& home) {
    GroupCopyMark mark;
    mark.lastTransId =
        Database::scalar(home, "SELECT LastTransID FROM GroupCopyState").toLongLong();
    mark.lastPageId = Database::scalar(home, "SELECT LastPageID FROM GroupCopyState").toLongLong();
    return mark;
}

void GroupCopyMark::write(const QSqlDatabase& home) const {
    Database::execute(home, "UPDATE GroupCopyState SET LastTransID = ?, LastPageID = ?",
                      {lastTransId, lastPageId});
}
