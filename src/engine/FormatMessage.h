#pragma once

#include <QString>

// What the placeholders of the message templates stand for on one page.
struct MessageFields {
    QString callPointNumber;   // "%C#"
    QString callPointName;     // "%CN"
    QString groupName;         // "%PG"
    QString pagerUser;         // "%PU"
    QString pagerNumber;       // "%P#"
    QString pageCount;         // "%PC"
    QString residentFirstname; // "%RF"
    QString residentSurname;   // "%RS"
};

// The workstation and cancellation texts: "%C#", "%CN", "%RF" and "%RS", in that order.
QString FormatMessage(const QString& templ, const QString& callPointNumberText,
                      const QString& callPointName, const QString& residentFirstname,
                      const QString& residentSurname);

// The page text for one pager: every token, in the order of the token list. Each replacement runs
// on the text the earlier ones left, is case-sensitive and replaces every occurrence.
QString FormatPagerMessage(const QString& templ, const MessageFields& fields);
