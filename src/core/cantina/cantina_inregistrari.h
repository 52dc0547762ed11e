#pragma once

#include "foundation/json_lista.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <iterator>

namespace cantina {

// A list's records, read as a QJsonArray is: either the parsed array or a reply's text with
// each record's place in it, the record parsed when it is read. A parsed payer holds its keys
// and values in about 2 kB, its text in a quarter of that: a list of thousands is parsed once
// to build its rows, and later only for the row a person opens.
class Inregistrari
{
public:
    Inregistrari() = default;
    Inregistrari(QJsonArray obiecte) : m_obiecte(std::move(obiecte)) {}
    // Every place is a record that parsed as an object when the list was read.
    Inregistrari(QByteArray corp, QList<json::LocElement> locuri)
        : m_corp(std::move(corp)), m_locuri(std::move(locuri)), m_text(true)
    {
    }

    qsizetype size() const { return m_text ? m_locuri.size() : m_obiecte.size(); }
    bool isEmpty() const { return size() == 0; }
    QJsonValue at(qsizetype i) const;
    QJsonValue last() const { return at(size() - 1); }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QJsonValue;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QJsonValue;

        const_iterator() = default;
        const_iterator(const Inregistrari *lista, qsizetype i) : m_lista(lista), m_i(i) {}
        QJsonValue operator*() const { return m_lista->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator inainte = *this;
            ++m_i;
            return inainte;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_i == b.m_i; }

    private:
        const Inregistrari *m_lista = nullptr;
        qsizetype m_i = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    QJsonArray m_obiecte;
    QByteArray m_corp;
    QList<json::LocElement> m_locuri;
    bool m_text = false;
};

} // namespace cantina
