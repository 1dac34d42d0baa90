#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

namespace Tables {
class NumberField;
}

namespace VatSettlement {

struct SettlementOptions;

// "Liquidazione Iva": the monthly or quarterly VAT settlement, printed and,
// when "Definitiva" is ticked, carried to the next period. The window stays
// open after a run.
class LIQIVA : public QWidget {
    Q_OBJECT
public:
    // `today` chooses the month and quarter preselected; by default the
    // computer's date as the window opens.
    explicit LIQIVA(Session &session, QWidget *parent = nullptr, const QDate &today = {});

    QRadioButton *Option1 = nullptr;   // "Mensile"
    QRadioButton *Option2 = nullptr;   // "Trimestrale"
    QList<QRadioButton *> mese;        // mese1 .. mese12
    QList<QRadioButton *> trim;        // trim1 .. trim4
    QCheckBox *Check1 = nullptr;       // "Definitiva"
    QCheckBox *Check4 = nullptr;       // "Intestaz. azienda"
    QCheckBox *Check3 = nullptr;       // "Antepr. di stampa"
    QCheckBox *Check2 = nullptr;       // "Ventilazione Iva"
    QLabel *Label2 = nullptr;          // "Importo corrispettivi:"
    Tables::NumberField *text3 = nullptr;
    QLabel *Label3 = nullptr;          // the excluded codes' label
    QLineEdit *text4 = nullptr;
    QLineEdit *text5 = nullptr;
    QLineEdit *text6 = nullptr;
    QLineEdit *TEXT7 = nullptr;
    QLineEdit *Text8 = nullptr;
    QCheckBox *Check5 = nullptr;       // "Interessi versamento trimestrale:"
    Tables::NumberField *text600 = nullptr;
    QCheckBox *Check6 = nullptr;       // "Totali arrotondati ad un Euro"
    QLabel *Label4 = nullptr;          // "Salto righe iniziali:"
    Tables::NumberField *text40 = nullptr;
    QLabel *Label1 = nullptr;          // "Note:"
    QLineEdit *Text1 = nullptr;
    QLineEdit *text2 = nullptr;
    QPushButton *command1 = nullptr;   // "OK"
    QPushButton *Command2 = nullptr;   // "&Annulla"

    void Form_Load(const QDate &today);
    void Option1_Click();
    void Option2_Click();
    void Check5_Click();
    void Check2_Click();
    void command1_Click();
    void Command2_Click();

    // The choices a run takes from the controls.
    SettlementOptions options() const;

private:
    Session &m_session;
};

} // namespace VatSettlement
