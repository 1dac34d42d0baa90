#pragma once

#include "vatregisters/registerprint.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

namespace VatRegisters {

// The one design of the three register print windows: register number, month,
// heading, leading blank lines, company heading and sheet numbering, preview,
// and for the sales and purchase registers the definitive print with the last
// month printed for good. Each window (STRIV, STRIA, STRIC) names its controls.
class RegisterPrintWindow : public QWidget {
    Q_OBJECT
public:
    QLineEdit *Text1 = nullptr;                   // "Registro:", one digit 1..9
    std::array<QRadioButton *, 12> mese{};        // mese1 .. mese12
    QLineEdit *text50 = nullptr;                  // the register heading
    QLineEdit *text40 = nullptr;                  // "Salto righe iniziali:"
    QCheckBox *Check4 = nullptr;                  // "Numerazione fogli dal n.:"
    QLineEdit *text10 = nullptr;                  // first sheet number
    QCheckBox *Check5 = nullptr;                  // "Stampa: yyyy/numero"
    QCheckBox *Check2 = nullptr;                  // "Anteprima di stampa"
    QPushButton *command1 = nullptr;              // "OK"
    QPushButton *Command2 = nullptr;              // "&Annulla"

    RegisterKind kind() const { return m_kind; }
    // The company-heading box ("Intestazione azienda "), the definitive-print
    // box and the last month label (nullptr in the receipts window).
    QCheckBox *companyHeadingBox() const { return m_companyHeading; }
    QCheckBox *definitiveBox() const { return m_definitive; }
    QLabel *lastPrintedLabel() const { return m_lastPrinted; }

    // The choices as "OK" hands them to the print.
    RegisterPrintOptions options() const;
    // The month ticked, 1..12; 0 when none.
    int tickedMonth() const;

    void Form_Load();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void CompanyHeading_Click();
    void Check4_Click();
    void mese_Click();
    void command1_Click();
    void Command2_Click();
    void RefreshRegisterHeading();

protected:
    RegisterPrintWindow(Session &session, RegisterKind kind, QWidget *parent);

    Session &m_session;

private:
    void showLastPrintedMonth(bool atLoading);

    RegisterKind m_kind;
    QCheckBox *m_companyHeading = nullptr;
    QCheckBox *m_definitive = nullptr;
    QLabel *m_lastPrinted = nullptr;
    QLabel *m_registerLabel = nullptr;
};

} // namespace VatRegisters
