#include "FormatMessage.h"

QString FillPlaceholders(const QString& templ,
                         std::initializer_list<std::pair<QStringView, QStringView>> values) {
    QString text;
    text.reserve(templ.size());
    const QStringView rest(templ);
    qsizetype i = 0;
    while (i < rest.size()) {
        bool replaced = false;
        for (const auto& [token, value] : values) {
            if (!token.isEmpty() && rest.sliced(i).startsWith(token)) {
                text += value;
                i += token.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            text += rest[i++];
    }
    return text;
}

QString FormatMessage(const QString& templ, const QString& callPointNumberText,
                      const QString& callPointName, const QString& residentFirstname,
                      const QString& residentSurname) {
    return FillPlaceholders(templ, {{u"%C#", callPointNumberText},
                                    {u"%CN", callPointName},
                                    {u"%RF", residentFirstname},
                                    {u"%RS", residentSurname}});
}

QString FormatPagerMessage(const QString& templ, const MessageFields& fields) {
    return FillPlaceholders(templ, {{u"%C#", fields.callPointNumber},
                                    {u"%CN", fields.callPointName},
                                    {u"%PG", fields.groupName},
                                    {u"%PU", fields.pagerUser},
                                    {u"%P#", fields.pagerNumber},
                                    {u"%PC", fields.pageCount},
                                    {u"%RF", fields.residentFirstname},
                                    {u"%RS", fields.residentSurname}});
}
