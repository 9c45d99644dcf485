#include "FormatMessage.h"

QString FormatMessage(const QString& templ, const QString& callPointNumberText,
                      const QString& callPointName, const QString& residentFirstname,
                      const QString& residentSurname) {
    QString text = templ;
    text.replace(QStringLiteral("%C#"), callPointNumberText);
    text.replace(QStringLiteral("%CN"), callPointName);
    text.replace(QStringLiteral("%RF"), residentFirstname);
    text.replace(QStringLiteral("%RS"), residentSurname);
    return text;
}

QString FormatPagerMessage(const QString& templ, const MessageFields& fields) {
    QString text = templ;
    text.replace(QStringLiteral("%C#"), fields.callPointNumber);
    text.replace(QStringLiteral("%CN"), fields.callPointName);
    text.replace(QStringLiteral("%PG"), fields.groupName);
    text.replace(QStringLiteral("%PU"), fields.pagerUser);
    text.replace(QStringLiteral("%P#"), fields.pagerNumber);
    text.replace(QStringLiteral("%PC"), fields.pageCount);
    text.replace(QStringLiteral("%RF"), fields.residentFirstname);
    text.replace(QStringLiteral("%RS"), fields.residentSurname);
    return text;
}
