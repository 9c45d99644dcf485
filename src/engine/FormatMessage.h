#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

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

// Replaces every occurrence of each token (case-sensitive) in one scan of the template, so that
// the text put in for one token (a name holding "%PU") is never replaced again. Where two tokens
// could match at one place, the earlier in the list wins.
QString FillPlaceholders(const QString& templ,
                         std::initializer_list<std::pair<QStringView, QStringView>> values);

// The workstation texts: "%C#", "%CN", "%RF" and "%RS".
QString FormatMessage(const QString& templ, const QString& callPointNumberText,
                      const QString& callPointName, const QString& residentFirstname,
                      const QString& residentSurname);

// The page text for one pager: every token.
QString FormatPagerMessage(const QString& templ, const MessageFields& fields);
