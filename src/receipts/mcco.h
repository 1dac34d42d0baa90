#pragma once

#include "documents/documentwindow.h"
#include "receipts/receiptsfields.h"

#include <memory>

class QLineEdit;
class Session;

namespace Receipts {

// "Registrazione corrispettivo": a day's receipts of one VAT register typed
// and posted, then the window is cleared for the next receipts. The field
// handlers are shared with the revision "mcco2" (see ReceiptsFields).
class mcco : public Documents::DocumentEntryWindow {
    Q_OBJECT

public:
    mcco(Session &session, QWidget *parent = nullptr);
    ~mcco() override;

    QLineEdit *TEXT7 = nullptr;  // "Registro:"

protected:
    SaveOutcome save(Documents::VatDocument &doc) override;
    void clearForNext() override;

private:
    std::unique_ptr<ReceiptsFields> m_fields;
};

} // namespace Receipts
