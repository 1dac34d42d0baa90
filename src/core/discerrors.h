#pragma once

#include <QString>

// The English sentences of the disc writer's failures, shown by the backup to CD.

// The sentence of a device error code (1000 .. 1053) followed by " (", the code
// and ")."; for any other code only " (", the code and ").".
QString DescribeDriveError(qint32 code);
// The sentence of a failed write by its error kind. extendedErrorText is the
// writer's own detail, shown only for kind 3 with code 1051.
QString DescribeDiscWriteError(qint32 kind, qint32 code, const QString &extendedErrorText);
