#pragma once

#include "platform/isam/isam.h"

#include <ostream>

// One row of a fault table: the `skip`-th call of `operation` on `file` fails,
// and the test checks that nothing of the registration was left behind.
struct FaultCase {
    const char *name;
    const char *file;
    Isam::FaultInjection::Operation operation;
    int skip;
};

// Names the row in the test's name and in its failure messages.
inline void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}
