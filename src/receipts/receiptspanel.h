#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Documents {
class DocumentForm;
class DocumentGrid;
} // namespace Documents

namespace Receipts {

// The fields, buttons and handlers that the daily receipts window "mcco" and
// its revision twin "mcco2" share; the mode sets them apart:
//  - Entry: the number field proposes the register's next number, leaving it
//    copies the registration date into the document date; leaving the
//    registration date loads the remembered sub-account, first
//    counter-account and VAT code; "&Registra" clears the fields for the next
//    receipts; the description completes from the descriptions memory;
//  - Revision: the fields hold the registration loaded; "&Registra" posts it
//    again and the window closes.
// "Scorporo Iva " (ticked at opening) makes the grid split gross amounts.
class ReceiptsPanel : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Entry, Revision };

    ReceiptsPanel(Session &session, Mode mode, QWidget *parent = nullptr);

    Documents::DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;  // "Data reg.:"
    QLineEdit *TEXT7 = nullptr;  // "Registro:"
    QLineEdit *text2 = nullptr;  // "N. doc.:"
    QLineEdit *text3 = nullptr;  // "Data doc.:"
    QLineEdit *text4 = nullptr;  // "Descrizione :"
    QLineEdit *text5 = nullptr;  // "Sottoconto:"
    QLineEdit *text6 = nullptr;  // "Importo: "
    Documents::DocumentGrid *grid = nullptr;
    QCheckBox *Check1 = nullptr;      // "Scorporo Iva "
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *command4 = nullptr;  // "&Annulla" / "&Elimina"

    // Stops every handler (the window is closing).
    void setHandlersEnabled(bool enabled);
    // Gives the registration date the focus, caret at its start.
    void focusFirstField();

signals:
    // Revision: the receipts were posted again.
    void saved();
    // "&Annulla" / "&Elimina".
    void closeRequested();

private:
    void Text1_LostFocus();
    void TEXT7_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_LostFocus();
    void Check1_Click();
    void command1_Click();
    void command4_Click();

    void loadDefaults();
    void clearForNextReceipts();

    Session &m_session;
    Mode m_mode;
};

} // namespace Receipts
