/*
 * Declares the payment-terms window: public pointers to its controls, the handlers its constructor
 * connects, and private helpers that convert between the controls and PaymentTermsChoice or
 * PaymentTermsRecord.
 */
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Session;
struct PaymentTermsRecord;

namespace Tables {

struct PaymentTermsChoice;

// "Registrazione condizioni pagamento": adds and deletes payment terms.
class REGPAG : public QWidget {
    Q_OBJECT

public:
    REGPAG(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;
    QRadioButton *tipord = nullptr;
    QRadioButton *tiporb = nullptr;
    // rate0 to rate4, in order, are 0 ("a vista") to 4 instalments.
    QRadioButton *rate0 = nullptr;
    QRadioButton *rate1 = nullptr;
    QRadioButton *rate2 = nullptr;
    QRadioButton *rate3 = nullptr;
    QRadioButton *rate4 = nullptr;
    // salto30 to salto150 are first due months 1 to 5.
    QRadioButton *salto30 = nullptr;
    QRadioButton *salto60 = nullptr;
    QRadioButton *salto90 = nullptr;
    QRadioButton *salto120 = nullptr;
    QRadioButton *salto150 = nullptr;
    // giornodf, giorno10, giorno15, giorno20 and giornofm stand for due days 0, 10, 15, 20 and 30.
    QRadioButton *giornodf = nullptr;
    QRadioButton *giorno10 = nullptr;
    QRadioButton *giorno15 = nullptr;
    QRadioButton *giorno20 = nullptr;
    QRadioButton *giornofm = nullptr;
    QCheckBox *Check1 = nullptr;  // "Agosto a fine mese"
    QCheckBox *Check2 = nullptr;  // "Salta mese Agosto"
    QCheckBox *Check3 = nullptr;  // "Solo descrizione senza registrazione"
    QCheckBox *Check4 = nullptr;  // "Agosto e Dicembre al 15 successivo"
    QListWidget *List1 = nullptr;
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *command3 = nullptr;

protected:
    // Installed only on Text1, where it refuses keys that type "&".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void List1_Click();
    void Check3_Click();
    void rate_Click();
    void command1_Click();
    void Command2_Click();
    void command3_Click();
    // True when the key is swallowed.
    bool Text1_KeyPress(QKeyEvent *event);

    // The controls read back into a choice; Text1 is taken as typed.
    PaymentTermsChoice choice() const;
    void showTerms(const PaymentTermsRecord &terms);
    void enableTermControls(bool enabled);
    void enableDueOptions(bool enabled);
    void fillList();
    QList<QRadioButton *> instalmentOptions() const;
    QList<QRadioButton *> firstDueOptions() const;
    QList<QRadioButton *> dueDayOptions() const;

    // Held by reference, so the session must outlive the window.
    Session &m_session;
};

} // namespace Tables
