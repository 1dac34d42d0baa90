/*
 * Builds the three register print windows on the shared RegisterPrintWindow. Each passes its
 * register kind and binds its own control names to the base's boxes: sales and purchases bind
 * three, receipts only the company heading.
 */
#include "vatregisters/STRIA.h"
#include "vatregisters/STRIC.h"
#include "vatregisters/STRIV.h"

namespace VatRegisters {

STRIV::STRIV(Session &session, QWidget *parent)
    : RegisterPrintWindow(session, RegisterKind::Sales, parent),
      Check3(companyHeadingBox()),
      Check1(definitiveBox()),
      Label2(lastPrintedLabel())
{
}

STRIA::STRIA(Session &session, QWidget *parent)
    : RegisterPrintWindow(session, RegisterKind::Purchase, parent),
      Check3(companyHeadingBox()),
      Check1(definitiveBox()),
      Label2(lastPrintedLabel())
{
}

STRIC::STRIC(Session &session, QWidget *parent)
    : RegisterPrintWindow(session, RegisterKind::Receipts, parent), Check1(companyHeadingBox())
{
}

} // namespace VatRegisters
