#pragma once

#include "documents/documentwindow.h"
#include "journal/revisiondialog.h"
#include "receipts/receiptsfields.h"

#include <memory>

class QLineEdit;
class Session;

namespace Receipts {

// "Revisione corrispettivo": opened by the journal browser on a registration
// of daily receipts. Opening reads the receipts whole and takes them out of
// the books; "&Registra" posts them again and closes, "&Elimina" (or closing
// in any other way, after confirming) leaves them deleted. When the receipts
// cannot be taken out, nothing is deleted and the window is not shown.
class mcco2 : public Documents::DocumentRevisionWindow<Journal::RevisionDialog> {
    Q_OBJECT

public:
    mcco2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);
    ~mcco2() override;

    QLineEdit *TEXT7 = nullptr;  // "Registro:"

protected:
    SaveOutcome save(Documents::VatDocument &doc) override;

private:
    std::unique_ptr<ReceiptsFields> m_fields;
};

// Makes the journal browser open "mcco2" for registrations of kind "co".
void RegisterDailyReceiptsRevision();

} // namespace Receipts
