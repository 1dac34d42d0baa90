#pragma once

#include "vatregisters/registerwindow.h"

namespace VatRegisters {

// "Stampa registro iva corrispettivi": the daily-receipts VAT register of one
// register and month; it keeps no state, so it has no definitive print.
class STRIC : public RegisterPrintWindow {
    Q_OBJECT
public:
    STRIC(Session &session, QWidget *parent = nullptr);

    QCheckBox *Check1 = nullptr;  // "Intestazione azienda "
};

} // namespace VatRegisters
