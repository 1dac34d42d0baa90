#pragma once

#include "platform/isam/isam.h"

#include <atomic>

namespace Isam::FaultInjection {

// The status an armed fault gives the operation on baseName; Ok when none.
Status injected(const QString &baseName, Operation operation);

} // namespace Isam::FaultInjection
