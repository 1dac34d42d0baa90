#pragma once

#include "journal/genericentrywindow.h"

#include "journal/revisiondialog.h"

class QPushButton;

namespace Journal {

// "Revisione movimento generico": while it opens, the registration leaves the
// running totals and the journal; "&Registra" posts it again under a new
// number, "&Elimina" leaves it deleted.
class MCMG2 : public RevisionDialog, public GenericEntryWindow {
    Q_OBJECT

public:
    MCMG2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    // False when the registration could not be loaded and resolved whole: then
    // nothing was deleted and the window must not be shown.
    bool isLoaded() const { return m_loaded; }

    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Elimina"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load(const QString &registrationNumber);
    void command1_Click();
    void Command2_Click();

    bool m_placed = false;
    bool m_loaded = false;
};

// The revision window of a generic entry, shown modally; what the journal
// revision dispatch runs for a registration of kind "mg".
void ShowGenericEntryRevision(Session &session, const QString &registrationNumber,
                              QWidget *parent);

} // namespace Journal
