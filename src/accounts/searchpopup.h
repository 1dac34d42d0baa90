#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;
class Session;

// The search pop-ups over the chart of accounts that entry fields open with F5.
enum class SearchPopupKind {
    AllEntries,      // ricerca1: every chart entry by description
    Customers,       // ricerca2
    Suppliers,       // ricerca3
    Subaccounts,     // ricerca5
    PostableEntries, // ricerca6
    // Complete members that no field of the program opens yet:
    Agents,                 // ricerca4: every agent, by kind
    Parties,                // ricerca7: customers and suppliers together
    SuppliersWithoutAgents, // ricerca8
    Favourites,             // RICERCAF: the favourite accounts of "ff", by use
    Assets,                 // ricercab: the depreciable assets of "ba"
};

// Shows the pop-up of `kind` modally, starting its list at searchText, and
// returns the chosen text ("" when the user leaves with Esc).
QString SearchPopup(Session &session, SearchPopupKind kind, const QString &searchText,
                    QWidget *parent = nullptr);

// The F5 sequence of a search field: hands the field's text to the pop-up,
// empties the field, shows the pop-up and puts the choice back into the field.
// Returns the choice.
QString OpenSearchPopup(Session &session, SearchPopupKind kind, QLineEdit *field);

// Makes `field` a search field once: the "F5 ricerca facilitata" hint while it
// has the focus, and F5 running OpenSearchPopup. afterChoice, when given, runs
// right after the pop-up closes (the windows that resolve the text at once).
void InstallSearchField(Session &session, QLineEdit *field, SearchPopupKind kind,
                        std::function<void()> afterChoice = {});

// Completes a typed account description from the chart while the user types,
// when the settings ask for it; installed once per field.
void InstallAccountTypeAhead(Session &session, QLineEdit *field);
// The same over the entries of one kind ("f", "s"): see AccountTypeAheadOfKind.
void InstallAccountTypeAheadOfKind(Session &session, QLineEdit *field, const QString &kindLetter);

// --- The list behind the pop-ups, without a window ---

// The rows one show of the pop-up of `kind` lists for searchText, in the stored
// form (every "&" doubled), and the row selected at first (-1 for none).
struct SearchList {
    QStringList rows;
    int selectedRow = -1;
};
SearchList FillSearchList(Session &session, SearchPopupKind kind, const QString &searchText);

// The text a choice of `row` hands back: the description ("&&" back to "&");
// for customers and suppliers filled with blanks to 30 characters; for a
// favourite its description without blanks around it.
QString SearchChoice(SearchPopupKind kind, const QString &row);

// A choice of `row` in the pop-up of `kind`: the text SearchChoice hands
// back; a favourite chosen also counts one use more in "ff".
QString ChooseSearchRow(Session &session, SearchPopupKind kind, const QString &row);

// The pop-up's window name ("ricerca1", ...), also its objectName.
QString SearchPopupWindowName(SearchPopupKind kind);
