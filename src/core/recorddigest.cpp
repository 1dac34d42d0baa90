/*
 * Feeds each record's field values, serialized with QDataStream, into one running SHA-256.
 */
#include "core/recorddigest.h"

#include <QDataStream>
#include <QIODevice>

void RecordDigest::addValues(const Isam::Record &values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << values;
    m_hash.addData(bytes);
}
