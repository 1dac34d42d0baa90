#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class Session;

namespace Ledger {

// "Scheda Contabile": an account's totals, its journal lines from a date on,
// and the lines of the registration of the selected line. `visched` names
// its account by description; double-clicking a registration line opens
// `visched1`, the same window on that line's account, without account field.
class visched : public QWidget {
    Q_OBJECT

public:
    explicit visched(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Sottoconto:"
    QLabel *Label2 = nullptr;        // visched1: the account's description
    QLineEdit *text2 = nullptr;      // the account (visched only)
    QLabel *Label3 = nullptr;        // "Dalla data:"
    QLineEdit *Text1 = nullptr;      // the from date
    QLabel *Label8 = nullptr;        // opening balance
    QLabel *Label9 = nullptr;        // progressive debit
    QLabel *Label10 = nullptr;       // progressive credit
    QLabel *Label11 = nullptr;       // balance
    QTreeWidget *XPLV1 = nullptr;    // the ledger rows
    QListWidget *List1 = nullptr;    // the lines of the selected row's registration
    QLabel *Label12 = nullptr;       // says when the listing left lines out

    // The account shown; empty until one is looked up.
    QString cardAccountCode() const { return m_cardAccountCode; }

    void text2_LostFocus();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void XPLV1_ItemSelected();
    void List1_DblClick();

protected:
    enum class Role { First, Second };
    visched(Session &session, Role role, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // visched1: the account handed over in the session, read afresh.
    void loadHandedOverAccount();

private:
    void build();
    void Form_Load();
    void SetUpLedgerColumns();
    void showTotals(const QStringList &texts);
    void clearTotals();
    void clearLists();

    Session &m_session;
    Role m_role;
    QString m_cardAccountCode;
    QPointer<QWidget> m_second;
    bool m_placed = false;
};

class visched1 : public visched {
    Q_OBJECT

public:
    explicit visched1(Session &session, QWidget *parent = nullptr);

    // Shows the card of the account now handed over, as a fresh opening does.
    void reload();
};

// How visched shows visched1 among the main window's child windows; the
// shell installs it. Without it the second window opens on its own.
namespace SecondCardOpener {
void setOpener(std::function<QWidget *()> opener);
} // namespace SecondCardOpener

} // namespace Ledger
