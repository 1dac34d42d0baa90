#pragma once

#include "platform/isam/isam.h"

#include <QByteArray>
#include <QCryptographicHash>

// The records of a period of an official book reduced to one value: read
// again, the same records in the same order give the same digest, and any
// record added, changed or removed gives another. A definitive print takes it
// when it reads its period and again before it stores that the period is
// printed, to know that nothing was posted in between.
class RecordDigest {
public:
    template <class R>
    void add(const R &record)
    {
        addValues(R::fields().toIsam(record));
    }
    void addValues(const Isam::Record &values);
    QByteArray result() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};
