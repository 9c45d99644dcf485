#pragma once

#include <QString>
#include <QStringList>

// An ordered list of name/value pairs with 1-based positions and a flat text form. Names need not
// be unique; look-ups take the first match and compare exactly. A position outside 1 to Count
// throws std::out_of_range.
class NameValueCollection {
public:
    QString Name(int position) const;
    // The name of the first entry whose value is the text; empty when none.
    QString Name(const QString& value) const;
    QString value(int position) const;
    // The value of the first entry whose name is the text; empty when none.
    QString value(const QString& name) const;
    // Replaces the entry at the position by one with the same name and the new value, at the end.
    void setValue(int position, const QString& newValue);
    int IndexOf(const QString& name) const;
    int IndexOfValue(const QString& value) const;
    void Add(const QString& name, const QString& value);
    void Remove(int position);
    QString ToString(const QString& separator) const;
    // Replaces the entries by the pairs of the text; an odd last part throws after the pairs
    // before it have been added.
    void Parse(const QString& text, const QString& separator);
    void Clear();
    int Count() const { return static_cast<int>(m_names.size()); }

private:
    int checked(int position) const;
    // A text made only of digits stands for a position, and a position is no key.
    static void refuseDigits(const QString& key);

    QStringList m_names;
    QStringList m_values;
};
