#pragma once

#include "platform/isam/isam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <optional>
#include <variant>

// The field table of a record type: one member pointer per layout field, in
// layout order. A record type R declares
//     static const RecordFields<R> &fields();
// built once from its layout string and its member list; toIsam/fromIsam then
// convert between the named struct and the record manager's field list.
template <class R>
using FieldMember = std::variant<QString R::*, double R::*, qint16 R::*, qint32 R::*,
                                 QStringList R::*, QList<double> R::*, QList<qint16> R::*,
                                 QList<qint32> R::*>;

namespace RecordFieldsDetail {
template <class T>
QVariantList toList(const QList<T> &values, int length)
{
    QVariantList list;
    list.reserve(length);
    for (int i = 0; i < length; ++i)
        list.append(QVariant::fromValue(i < values.size() ? values.at(i) : T{}));
    return list;
}

inline QVariantList toList(const QStringList &values, int length)
{
    QVariantList list;
    list.reserve(length);
    for (int i = 0; i < length; ++i)
        list.append(i < values.size() ? values.at(i) : QString());
    return list;
}

template <class T>
void fromList(const QVariant &value, QList<T> &out, int length)
{
    const QVariantList list = value.toList();
    out.resize(length);
    for (int i = 0; i < length; ++i)
        out[i] = i < list.size() ? list.at(i).value<T>() : T{};
}

inline void fromList(const QVariant &value, QStringList &out, int length)
{
    const QVariantList list = value.toList();
    out.clear();
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(i < list.size() ? list.at(i).toString() : QString());
}
} // namespace RecordFieldsDetail

template <class R>
class RecordFields {
public:
    RecordFields(const QString &layoutText, QList<FieldMember<R>> members)
        : m_layout(*Isam::Layout::parse(layoutText)), m_members(std::move(members))
    {
        Q_ASSERT(m_members.size() == m_layout.fieldCount());
    }

    const Isam::Layout &layout() const { return m_layout; }

    // The layout's number (1-based) of the field `member` is. A read or filter
    // names its fields so, not by their places. A member the table does not
    // hold is a fault of the program: it stops here, rather than have the
    // read or filter take the primary key (number 0) for that field.
    int fieldNumber(const FieldMember<R> &member) const
    {
        const qsizetype index = m_members.indexOf(member);
        if (index < 0)
            qFatal("A record member that no field of the layout \"%s\" holds was asked for",
                   qPrintable(m_layout.text()));
        return int(index) + 1;
    }
    QList<int> fieldNumbers(const QList<FieldMember<R>> &members) const
    {
        QList<int> numbers;
        numbers.reserve(members.size());
        for (const FieldMember<R> &member : members)
            numbers.append(fieldNumber(member));
        return numbers;
    }

    // A record as the layout's arrays are sized: missing elements become empty/0.
    R blank() const
    {
        return fromIsam(Isam::emptyRecord(m_layout));
    }

    Isam::Record toIsam(const R &r) const
    {
        Isam::Record out;
        out.reserve(m_members.size());
        for (int i = 0; i < m_members.size(); ++i) {
            const int length = m_layout.fields().at(i).arrayLength;
            std::visit([&](auto member) { out.append(toValue(r.*member, length)); }, m_members.at(i));
        }
        return out;
    }

    R fromIsam(const Isam::Record &record) const
    {
        R r{};
        for (int i = 0; i < m_members.size() && i < record.size(); ++i) {
            const int length = m_layout.fields().at(i).arrayLength;
            std::visit([&](auto member) { fromValue(record.at(i), r.*member, length); },
                       m_members.at(i));
        }
        return r;
    }

    // Sets the fields fieldNumbers (1-based) of r from `source` (a Record, or
    // a run's row read with no Record in between), one each in that order,
    // leaving the others: for a read of only some fields. Field 0, the
    // primary key, is left to the caller; a text takes the place of the one
    // it replaces.
    template <class Source>
    void assign(R &r, const Source &source, const QList<int> &fieldNumbers) const
    {
        const qsizetype count = std::min<qsizetype>(fieldNumbers.size(), source.size());
        for (int i = 0; i < count; ++i) {
            const int field = fieldNumbers.at(i) - 1;
            if (field < 0)
                continue;
            const int length = m_layout.fields().at(field).arrayLength;
            std::visit([&](auto member) { fromSource(source, i, r.*member, length); }, m_members.at(field));
        }
    }

private:
    template <class T>
    static void fromSource(const Isam::Record &values, int i, T &out, int length)
    {
        fromValue(values.at(i), out, length);
    }
    static void fromSource(const Isam::ScanRow &row, int c, QString &out, int) { row.readText(c, out); }
    static void fromSource(const Isam::ScanRow &row, int c, double &out, int) { out = row.number(c); }
    static void fromSource(const Isam::ScanRow &row, int c, qint16 &out, int) { out = qint16(row.integer(c)); }
    static void fromSource(const Isam::ScanRow &row, int c, qint32 &out, int) { out = row.integer(c); }
    template <class L>
    static void fromSource(const Isam::ScanRow &row, int c, L &out, int length)
    {
        RecordFieldsDetail::fromList(row.value(c), out, length);
    }

    static QVariant toValue(const QString &v, int) { return v; }
    static QVariant toValue(double v, int) { return v; }
    static QVariant toValue(qint16 v, int) { return QVariant::fromValue(v); }
    static QVariant toValue(qint32 v, int) { return QVariant::fromValue(v); }
    template <class L>
    static QVariant toValue(const L &v, int length) { return RecordFieldsDetail::toList(v, length); }

    static void fromValue(const QVariant &v, QString &out, int) { out = v.toString(); }
    static void fromValue(const QVariant &v, double &out, int) { out = v.toDouble(); }
    static void fromValue(const QVariant &v, qint16 &out, int) { out = qint16(v.toInt()); }
    static void fromValue(const QVariant &v, qint32 &out, int) { out = qint32(v.toInt()); }
    template <class L>
    static void fromValue(const QVariant &v, L &out, int length) { RecordFieldsDetail::fromList(v, out, length); }

    Isam::Layout m_layout;
    QList<FieldMember<R>> m_members;
};

// Typed access to a data file through a record type's field table. A read that
// finds nothing leaves `out` as it was, as every caller of the record manager expects.
template <class R>
Isam::Status ReadRecord(Isam::File &file, int keyNumber, Isam::GetOperation operation,
                        const QString &key, R &out, QString *foundPrimaryKey = nullptr)
{
    Isam::Record record;
    const Isam::Status status = file.get(keyNumber, operation, key, record, nullptr, foundPrimaryKey);
    if (status == Isam::StatusOk)
        out = R::fields().fromIsam(record);
    return status;
}

// The records whose primary keys are among `keys`, read in one run, each
// keyed as the file holds its key (Isam::File::keyText) and filled with
// `fieldNumbers` only (all when none are given); nullopt when the run failed.
// A key that finds nothing is simply not among them.
template <class R>
std::optional<QHash<QString, R>> ReadRecordsByKey(Isam::File &file, const QStringList &keys,
                                                  QList<int> fieldNumbers = {})
{
    const RecordFields<R> &fields = R::fields();
    if (fieldNumbers.isEmpty()) {
        fieldNumbers.resize(fields.layout().fieldCount());
        std::iota(fieldNumbers.begin(), fieldNumbers.end(), 1);
    }
    QHash<QString, R> found;
    const R blank = fields.blank();
    const QList<int> columns = QList<int>{0} + fieldNumbers;
    const Isam::Status status = file.scanRows(
        Isam::ScanOrder(Isam::PrimaryKey), QString(), columns,
        Isam::ScanFilter{.conditions = {{.fieldNumber = 0, .values = keys}}},
        [&](const Isam::ScanRow &row) {
            R record = blank;
            fields.assign(record, row, columns);
            found.insert(row.text(0), record);
            return true;
        });
    if (status != Isam::StatusOk)
        return std::nullopt;
    return found;
}

template <class R>
Isam::Status WriteRecord(Isam::File &file, const QString &primaryKey, const R &record,
                         Isam::PutMode mode)
{
    return file.put(primaryKey, R::fields().toIsam(record), mode);
}
