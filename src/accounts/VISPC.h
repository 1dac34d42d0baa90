#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class Session;

// "Piano dei Conti": the totals of one chart entry and where it stands.
class VISPC : public QWidget {
    Q_OBJECT

public:
    explicit VISPC(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;   // "Descrizione "
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;   // "Saldo iniziale:"
    QLabel *Label3 = nullptr;   // "Prog. Dare:"
    QLabel *Label4 = nullptr;   // "Prog. Avere:"
    QLabel *Label5 = nullptr;   // "Saldo finale:"
    QLabel *Label6 = nullptr;   // "Mastro:"
    QLabel *Label7 = nullptr;   // "Conto:"
    QLabel *Label8 = nullptr;   // opening balance
    QLabel *Label9 = nullptr;   // progressive debit
    QLabel *Label10 = nullptr;  // progressive credit
    QLabel *Label11 = nullptr;  // balance
    QLabel *Label12 = nullptr;  // group line
    QLabel *Label13 = nullptr;  // account line

    // The leave action of the description field: looks the entry up and shows it.
    void Text1_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Text1_KeyPress(int key);

    Session &m_session;
};
