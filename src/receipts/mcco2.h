#pragma once

#include "receipts/receiptspanel.h"

#include "journal/revisiondialog.h"

class Session;

namespace Receipts {

// "Revisione corrispettivo": opened by the journal browser on a registration
// of daily receipts. Opening reads the receipts whole and takes them out of
// the books; "&Registra" posts them again and closes, "&Elimina" (or closing
// in any other way, after confirming) leaves them deleted. When the receipts
// cannot be taken out, nothing is deleted and the window is not shown.
class mcco2 : public Journal::RevisionDialog {
    Q_OBJECT

public:
    mcco2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    ReceiptsPanel *panel = nullptr;

    // False when the receipts could not be loaded (nothing was deleted).
    bool isLoaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *event) override;
    void stopFieldHandlers() override;

private:
    void Form_Load(const QString &registrationNumber);

    Session &m_session;
    bool m_loaded = false;
    bool m_placed = false;
};

// Opens the revision of registration `registrationNumber` modally.
void ShowDailyReceiptsRevision(Session &session, const QString &registrationNumber,
                               QWidget *parent);
// Makes the journal browser open "mcco2" for registrations of kind "co".
void RegisterDailyReceiptsRevision();

} // namespace Receipts
