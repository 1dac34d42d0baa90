#pragma once

#include "vatregisters/registerwindow.h"

namespace VatRegisters {

// "Stampa registro iva vendite": the sales VAT register of one register and month.
class STRIV : public RegisterPrintWindow {
    Q_OBJECT
public:
    STRIV(Session &session, QWidget *parent = nullptr);

    QCheckBox *Check3 = nullptr;  // "Intestazione azienda "
    QCheckBox *Check1 = nullptr;  // "Stampa definitiva"
    QLabel *Label2 = nullptr;     // the last month printed for good
};

} // namespace VatRegisters
