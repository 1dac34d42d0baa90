#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Tables {

class NumberField;
struct BlankSheetRun;

// "Intestazione e numerazione fogli": prints numbered blank sheets for the books.
class NUMERAZ : public QWidget {
    Q_OBJECT

public:
    NUMERAZ(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;     // "1° riga"
    QLineEdit *text2 = nullptr;     // "2° riga"
    QLineEdit *text3 = nullptr;     // "3° riga"
    QLineEdit *text4 = nullptr;     // "4° riga"
    NumberField *text10 = nullptr;  // "Numero iniziale:"
    NumberField *text11 = nullptr;  // "Numero finale:"
    NumberField *text20 = nullptr;  // "Stampa numerazione alla colonna numero:"
    NumberField *text21 = nullptr;  // "Salto righe prima della stampa della 1° riga:"
    QCheckBox *Check1 = nullptr;    // "Stampa: <year>/numero"
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

    BlankSheetRun run() const;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
};

} // namespace Tables
