#pragma once

#include "core/dates.h"
#include "core/numbers.h"

#include <QDate>
#include <QString>

// Text forms shared by the keys and codes of several record types. Codes are
// padded with ZeroPadded() (core/numbers), dates stored with DateToYmd()
// (core/dates). Stored texts keep these exact forms: other programs share the
// data files, and the indexes order records by them as text.

// A counter value as the register and entry-row files key their records: the
// number-to-text conversion Str(), the decimal number after one blank where the
// sign would stand (417 gives " 417"). These keys sort as text: " 10" before " 9".
QString BlankNumberKey(qint32 number);

// A counter value in eight digits with leading zeros (417 gives "00000417"), the
// key of journal lines and due records.
QString EightDigitKey(qint32 number);
