// Lists of (sort key, data) pairs, filled in any order and then sorted by key:
// CSortedItems with string or numeric keys, CSortedList with string keys. The
// explorer puts an item's routines in line order with one before it joins
// their code. Indexes count from 1.
//
// Data is held by value; a caller that wants references stores shared
// pointers. String keys compare by character codes; the sort is not stable.
#pragma once

#include "platform/basic/Variant.h"
#include "services/ErrorSink.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <utility>

namespace vx::services {

namespace SortKeyTypes {
inline constexpr long Numeric = 1;
inline constexpr long String = 2;
} // namespace SortKeyTypes

namespace detail {

// The quicksort of both lists: the pivot from the middle, pairs swapped whole.
template <class Key, class Data>
void QuickSort(QList<Key>& keys, QList<Data>& data, qsizetype lo, qsizetype hi)
{
    if (lo >= hi)
        return;
    const Key pivot = keys[(lo + hi) / 2];
    qsizetype i = lo;
    qsizetype j = hi;
    while (i <= j) {
        while (keys[i] < pivot && i < hi)
            ++i;
        while (pivot < keys[j] && j > lo)
            --j;
        if (i <= j) {
            std::swap(keys[i], keys[j]);
            std::swap(data[i], data[j]);
            ++i;
            --j;
        }
    }
    if (lo < j)
        QuickSort(keys, data, lo, j);
    if (i < hi)
        QuickSort(keys, data, i, hi);
}

// Characters by their codes, as a binary comparison of Visual Basic.
struct BinaryText {
    QString text;
    bool operator<(const BinaryText& other) const { return text.compare(other.text, Qt::CaseSensitive) < 0; }
};

template <class Data> bool IsEmptyData(const Data& data)
{
    if constexpr (std::is_same_v<Data, Variant>)
        return data.IsEmpty();
    else
        return false;
}

} // namespace detail

template <class Data = Variant> class CSortedItems {
public:
    // The explorer's list reports a key that does not convert (and keeps the
    // pair with key 0); the add-ins' raises it.
    explicit CSortedItems(ErrorSink* errors = nullptr, FailurePolicy policy = FailurePolicy::Report)
        : m_errors(errors)
        , m_policy(policy)
    {
    }

    long SortKeyType() const { return m_sortKeyType; }
    // 1 or 2 sets the type and empties the list. Any other value is ignored
    // by the explorer's list and raises 18102 in the add-ins'.
    void SetSortKeyType(long type)
    {
        if (type != SortKeyTypes::Numeric && type != SortKeyTypes::String) {
            if (m_policy == FailurePolicy::Raise)
                throw Error(ObjectError(18102), QStringLiteral("Invalid sort key type"),
                    ComponentSource(QStringLiteral("CSortedItems")));
            return;
        }
        m_sortKeyType = type;
        m_textKeys.clear();
        m_numberKeys.clear();
        m_data.clear();
    }

    // Empty data leaves its slot empty. A key that does not convert is
    // reported and taken as 0 or "" by the explorer's list; the add-ins'
    // raises 18101 and adds nothing.
    void AddItem(const Variant& sortKey, const Data& data)
    {
        QString text;
        double number = 0;
        try {
            if (m_sortKeyType == SortKeyTypes::String)
                text = sortKey.ToString();
            else
                number = sortKey.ToDouble();
        } catch (...) {
            if (m_policy == FailurePolicy::Raise)
                throw Error(ObjectError(18101), QStringLiteral("CSortedItems component failure"),
                    ComponentSource(QStringLiteral("CSortedItems")));
            Guarded(m_errors, QStringLiteral("CSortedItems.AddItem"), [] { throw; });
        }
        if (m_sortKeyType == SortKeyTypes::String)
            m_textKeys.append({ text });
        else
            m_numberKeys.append(number);
        m_data.append(detail::IsEmptyData(data) ? Data() : data);
    }

    void Sort()
    {
        if (m_sortKeyType == SortKeyTypes::String)
            QuickSortS(0, m_data.size() - 1);
        else
            QuickSortN(0, m_data.size() - 1);
    }

    long count() const { return static_cast<long>(m_data.size()); }

    // A String or a Double; "" or 0 outside 1 to count.
    Variant ItemSortKey(long index) const
    {
        if (index < 1 || index > count())
            return m_sortKeyType == SortKeyTypes::String ? Variant(QString()) : Variant(0.0);
        return m_sortKeyType == SortKeyTypes::String ? Variant(m_textKeys[index - 1].text)
                                                     : Variant(m_numberKeys[index - 1]);
    }

    // Empty (a default Data) outside 1 to count.
    Data ItemData(long index) const
    {
        if (index < 1 || index > count())
            return Data();
        return m_data[index - 1];
    }

private:
    void QuickSortS(qsizetype lo, qsizetype hi) { detail::QuickSort(m_textKeys, m_data, lo, hi); }
    void QuickSortN(qsizetype lo, qsizetype hi) { detail::QuickSort(m_numberKeys, m_data, lo, hi); }

    ErrorSink* m_errors;
    FailurePolicy m_policy;
    long m_sortKeyType = SortKeyTypes::String;
    QList<detail::BinaryText> m_textKeys;
    QList<double> m_numberKeys;
    QList<Data> m_data;
};

template <class Item = Variant> class CSortedList {
public:
    void Add(const QString& sortKey, const Item& data)
    {
        m_keys.append({ sortKey });
        m_data.append(detail::IsEmptyData(data) ? Item() : data);
    }
    void Sort() { detail::QuickSort(m_keys, m_data, 0, m_data.size() - 1); }
    long count() const { return static_cast<long>(m_data.size()); }
    QString SortKey(long index) const
    {
        return index < 1 || index > count() ? QString() : m_keys[index - 1].text;
    }
    Item Data(long index) const { return index < 1 || index > count() ? Item() : m_data[index - 1]; }

private:
    QList<detail::BinaryText> m_keys;
    QList<Item> m_data;
};

} // namespace vx::services
