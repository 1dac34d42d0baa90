#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

namespace Tables {
class NumberField;
}

namespace VatSettlement {

struct AnnualOptions;

// "Liquidazione Iva annuale": the VAT summary of the whole working year,
// printed; it stores nothing. Modal; stays open after a run.
class LIQIVA1 : public QDialog {
    Q_OBJECT
public:
    explicit LIQIVA1(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;          // "Dati riepilogativi Iva <year>"
    QCheckBox *Check3 = nullptr;       // "Intestazione azienda"
    QCheckBox *Check1 = nullptr;       // "Anteprima di stampa"
    QCheckBox *Check6 = nullptr;       // "Totali arrotondati ad un Euro"
    QCheckBox *Check2 = nullptr;       // "Ventilazione iva "
    QLabel *Label3 = nullptr;          // "Importo corrispettivi:"
    Tables::NumberField *text3 = nullptr;
    QLabel *Label4 = nullptr;          // the excluded codes' label
    QLineEdit *text4 = nullptr;
    QLineEdit *text5 = nullptr;
    QLineEdit *text6 = nullptr;
    QLineEdit *TEXT7 = nullptr;
    QLineEdit *Text8 = nullptr;
    QPushButton *command1 = nullptr;   // "OK"
    QPushButton *Command2 = nullptr;   // "&Annulla"

    void Form_Load();
    void Check2_Click();
    void command1_Click();
    void Command2_Click();

    AnnualOptions options() const;

private:
    Session &m_session;
};

} // namespace VatSettlement
