#include "NameValueCollection.h"

#include <stdexcept>

int NameValueCollection::checked(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("Subscript out of range");
    return position - 1;
}

void NameValueCollection::refuseDigits(const QString& key) {
    bool number = false;
    key.toLongLong(&number);
    if (number)
        throw std::out_of_range("Subscript out of range");
}

QString NameValueCollection::Name(int position) const {
    return m_names.at(checked(position));
}

QString NameValueCollection::Name(const QString& value) const {
    refuseDigits(value);
    const int i = m_values.indexOf(value);
    return i < 0 ? QString() : m_names.at(i);
}

QString NameValueCollection::value(int position) const {
    return m_values.at(checked(position));
}

QString NameValueCollection::value(const QString& name) const {
    refuseDigits(name);
    const int i = m_names.indexOf(name);
    return i < 0 ? QString() : m_values.at(i);
}

void NameValueCollection::setValue(int position, const QString& newValue) {
    const QString name = Name(position);
    Remove(position);
    Add(name, newValue);
}

int NameValueCollection::IndexOf(const QString& name) const {
    const int i = m_names.indexOf(name);
    return i < 0 ? -1 : i + 1;
}

int NameValueCollection::IndexOfValue(const QString& value) const {
    const int i = m_values.indexOf(value);
    return i < 0 ? -1 : i + 1;
}

void NameValueCollection::Add(const QString& name, const QString& value) {
    m_names << name;
    m_values << value;
}

void NameValueCollection::Remove(int position) {
    const int i = checked(position);
    m_names.removeAt(i);
    m_values.removeAt(i);
}

QString NameValueCollection::ToString(const QString& separator) const {
    // Joined as they stand: filling a "{0}{1}{2}" template would turn a "{1}" or "{2}" inside a
    // name or value into the separator or the value.
    QStringList parts;
    for (int i = 0; i < Count(); ++i)
        parts << m_names.at(i) << m_values.at(i);
    return parts.join(separator);
}

void NameValueCollection::Parse(const QString& text, const QString& separator) {
    // An empty text has no parts, so it gives back the empty collection that wrote it.
    const QStringList parts = text.isEmpty() ? QStringList() : text.split(separator);
    Clear();
    for (int i = 0; i < parts.size(); i += 2) {
        if (i + 1 >= parts.size())
            throw std::out_of_range("Subscript out of range");
        Add(parts.at(i), parts.at(i + 1));
    }
}

void NameValueCollection::Clear() {
    m_names.clear();
    m_values.clear();
}
