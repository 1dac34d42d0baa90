/*
 * Holds the static tables that describe the main window's menus, their items, the toolbar buttons
 * and the window each menu key opens, with lookups over them. An item's last field is either a
 * command key, which findMenuCommand resolves into a window name, kind and guard, or, for a
 * submenu, the key of an entry in menuDefinitions. toolbarWindow maps toolbar indices to window
 * names that also appear among the commands, and guardMessage gives the text for a command's
 * guard.
 */
#include "shell/menutable.h"

namespace Shell {

// Each table is a function-local static, built once on the first call and returned by reference,
// so references and pointers into it stay valid until the program ends.
const QList<MenuDefinition> &menuDefinitions()
{
    // The first field is the menu key that items name as their parent, and "&" marks the mnemonic
    // letter in Qt menu text. "mbs1" and "mvs1" have no title and false as their third field: they
    // are the submenus that the "mb" and "mv" items open.
    static const QList<MenuDefinition> menus = {
        {QStringLiteral("ma"), QStringLiteral("A&zienda")},
        {QStringLiteral("mb"), QStringLiteral("Pri&ma nota")},
        {QStringLiteral("mbs1"), QString(), false},
        {QStringLiteral("mc"), QStringLiteral("Conta&bilità")},
        {QStringLiteral("md"), QStringLiteral("Pian&o conti")},
        {QStringLiteral("me"), QStringLiteral("Iva")},
        {QStringLiteral("mf"), QStringLiteral("Sca&denzari")},
        {QStringLiteral("mg"), QStringLiteral("C&lienti")},
        {QStringLiteral("mh"), QStringLiteral("&Fornitori")},
        {QStringLiteral("mv"), QStringLiteral("Var&ie")},
        {QStringLiteral("mvs1"), QString(), false},
        {QStringLiteral("mz"), QStringLiteral("?")},
    };
    return menus;
}

const QList<MenuItemDefinition> &menuItemDefinitions()
{
    using S = ItemStyle;
    // Each entry gives the parent menu key, the style, the text and the key. Separators carry
    // neither text nor key. A Submenu's key names a menu above ("mbs1" or "mvs1"). An Item's key
    // is looked up in menuCommands, and every Item key here has an entry there. Keys are unique,
    // so the first match is the only one.
    static const QList<MenuItemDefinition> items = {
        {"ma", S::Item, "&Scelta azienda", "a1"},
        {"ma", S::Separator, {}, {}},
        {"ma", S::Item, "&Dati aziendali", "a3"},
        {"mb", S::Item, "&Visualizzazione", "b1"},
        {"mb", S::Submenu, "&Registrazione", "mbs1"},
        {"mb", S::Item, "R&evisione", "b2"},
        {"mb", S::Item, "&Stampa", "b3"},
        {"mb", S::Item, "Veri&fica", "b6"},
        {"mbs1", S::Item, "Movimento &generico", "sb1"},
        {"mbs1", S::Item, "Fattura &vendita", "sb2"},
        {"mbs1", S::Item, "Fattura &acquisto", "sb3"},
        {"mbs1", S::Item, "&Corrispettivo", "sb4"},
        {"mbs1", S::Item, "Nota c&redito cliente", "sb5"},
        {"mbs1", S::Item, "Nota cr&edito fornitore", "sb6"},
        {"mbs1", S::Item, "&Incasso fattura", "sb7"},
        {"mbs1", S::Item, "&Pagamento fattura", "sb8"},
        {"mc", S::Item, "&Visualizzazione scheda", "c1"},
        {"mc", S::Item, "&Stampa scheda", "c2"},
        {"mc", S::Item, "Stampa &bilancio", "c5"},
        {"mc", S::Item, "&Giornale contabilità", "c6"},
        {"mc", S::Item, "&Progressivi contabili", "c7"},
        {"md", S::Item, "&Registrazione", "d1"},
        {"md", S::Item, "&Variazione", "d2"},
        {"md", S::Item, "V&isualizzazione", "d3"},
        {"md", S::Item, "&Annullamento", "d4"},
        {"md", S::Item, "&Stampa", "d5"},
        {"md", S::Item, "Ric&ostruzione progressivi", "d6"},
        {"md", S::Item, "&Lista piano dei conti", "d9"},
        {"me", S::Item, "&Registrazione tabella", "e1"},
        {"me", S::Item, "&Visualizzazione tabella", "e2"},
        {"me", S::Item, "R&egistro iva vendite", "e3"},
        {"me", S::Item, "Re&gistro iva acquisti", "e4"},
        {"me", S::Item, "Registr&o iva corrispettivi", "e5"},
        {"me", S::Item, "&Liquidazione", "e6"},
        {"me", S::Item, "L&iquidazione annuale", "e7"},
        {"me", S::Item, "Registra&z. credito anno prec.", "e12"},
        {"me", S::Item, "Variazione sal&do liquidazione", "e17"},
        {"mf", S::Item, "&Registrazione", "f1"},
        {"mf", S::Item, "&Variazione", "f2"},
        {"mf", S::Item, "V&isualizzazione", "f3"},
        {"mg", S::Item, "&Visualizzazione", "g1"},
        {"mg", S::Item, "&Registrazione", "g2"},
        {"mg", S::Item, "V&ariazione", "g3"},
        {"mg", S::Item, "&Stampa parametrica", "g4"},
        {"mh", S::Item, "&Visualizzazione", "h1"},
        {"mh", S::Item, "&Registrazione", "h2"},
        {"mh", S::Item, "V&ariazione", "h3"},
        {"mh", S::Item, "&Stampa parametrica", "h4"},
        {"mv", S::Item, "C&ondizioni pagamento", "v2"},
        {"mv", S::Item, "N&umerazione fogli", "v7"},
        {"mv", S::Item, "&Parametri", "v8"},
        {"mv", S::Submenu, "&Gestione fine/inizio anno", "mvs1"},
        {"mv", S::Separator, {}, {}},
        {"mv", S::Item, "&Backup archivi", "v16"},
        {"mv", S::Item, "&Ripristino archivi", "v17"},
        {"mv", S::Separator, {}, {}},
        {"mv", S::Item, "Ricos&truzione indici", "v18"},
        {"mv", S::Item, "&Cancellazione archivi", "v14"},
        {"mvs1", S::Item, "&Apertura archivi nuovo anno", "sv1"},
        {"mvs1", S::Item, "A&ggiornamento saldi iniziali", "sv2"},
        {"mvs1", S::Item, "&Chiusura conti economici", "sv3"},
        {"mvs1", S::Item, "C&hiusura conti patrimoniali", "sv4"},
        {"mvs1", S::Item, "&Trasferimento partite aperte", "sv5"},
        {"mvs1", S::Item, "&Bilancio apertura conti patrimoniali", "sv6"},
        {"mz", S::Item, "Guida - Informazioni su ...", "z1"},
    };
    return items;
}

const QList<ToolbarButtonDefinition> &toolbarButtons()
{
    // The first field is the index that toolbarWindow switches on, and indices 3 to 7, 10 and 11
    // are unused. Only 8, 9 and 12 to 19 map to a window there; 0, 1, 2 and 20 get an empty name.
    // The icon names are freedesktop theme names, and the entries from 13 on give none. Only the
    // last entry carries false in its final field.
    static const QList<ToolbarButtonDefinition> buttons = {
        {0, 240, "Esci", "application-exit", "exit"},
        {1, 740, "Disponi finestre", "preferences-system-windows", "cascade"},
        {2, 1240, "Calcolatrice", "accessories-calculator", "calculator"},
        {8, 1845, "Piano dei conti", "x-office-address-book", "chart"},
        {9, 2340, "Scheda contabile", "x-office-spreadsheet", "ledger"},
        {12, 2895, "Movimento generico", "document-new", "generic"},
        {13, 3405, "Fattura vendita", {}, "salesinvoice"},
        {14, 3900, "Fattura acquisto", {}, "purchaseinvoice"},
        {15, 4395, "Nota credito cliente", {}, "customercredit"},
        {16, 4905, "Nota credito fornitore", {}, "suppliercredit"},
        {17, 5400, "Incasso fattura", {}, "collection"},
        {18, 5895, "Pagamento fattura", {}, "payment"},
        {19, 6405, "Corrispettivo", {}, "receipts"},
        {20, 6900, "Causale automatizzata", {}, "generic", false},
    };
    return buttons;
}

const QList<MenuCommand> &menuCommands()
{
    using K = WindowKind;
    using G = Guard;
    // Each entry gives the menu key, the window name, how the window opens and its guard. Short is
    // used only by the company choice. Long is used by every other guarded entry, and all of those
    // are modal. "e7" and "z1" are modal with no guard.
    static const QList<MenuCommand> commands = {
        {"a1", "SCELTA", K::Modal, G::Short},
        {"a3", "REGDATI", K::Child, G::None},
        {"b1", "VMC", K::Child, G::None},
        {"b2", "AMC", K::Modal, G::Long},
        {"b3", "STMC", K::Child, G::None},
        {"b6", "VERPN", K::Child, G::None},
        {"sb1", "MCMG", K::Child, G::None},
        {"sb2", "mcfv", K::Child, G::None},
        {"sb3", "MCFA", K::Child, G::None},
        {"sb4", "mcco", K::Child, G::None},
        {"sb5", "mccv", K::Child, G::None},
        {"sb6", "mcca", K::Child, G::None},
        {"sb7", "MCIF", K::Child, G::None},
        {"sb8", "MCPF", K::Child, G::None},
        {"c1", "visched", K::Child, G::None},
        {"c2", "STSCHED", K::Child, G::None},
        {"c5", "BIL", K::Child, G::None},
        {"c6", "STGC", K::Child, G::None},
        {"c7", "PROGRES", K::Child, G::None},
        {"d1", "RPC", K::Child, G::None},
        {"d2", "VARPC", K::Child, G::None},
        {"d3", "VISPC", K::Child, G::None},
        {"d4", "anpc", K::Modal, G::Long},
        {"d5", "STPC", K::Child, G::None},
        {"d6", "RICO", K::Modal, G::Long},
        {"d9", "LISTAPC", K::Child, G::None},
        {"e1", "rtiva", K::Modal, G::Long},
        {"e2", "vistiva", K::Child, G::None},
        {"e3", "STRIV", K::Child, G::None},
        {"e4", "STRIA", K::Child, G::None},
        {"e5", "STRIC", K::Child, G::None},
        {"e6", "LIQIVA", K::Child, G::None},
        {"e7", "LIQIVA1", K::Modal, G::None},
        {"e12", "REGCRED", K::Child, G::None},
        {"e17", "varsi", K::Modal, G::Long},
        {"f1", "REGSCA", K::Child, G::None},
        {"f2", "VARSCA", K::Child, G::None},
        {"f3", "VISSCA", K::Child, G::None},
        {"g1", "VISCLI", K::Child, G::None},
        {"g2", "RCLIENTE", K::Child, G::None},
        {"g3", "VARCLI", K::Child, G::None},
        {"g4", "sps", K::Child, G::None},
        {"h1", "visforn", K::Child, G::None},
        {"h2", "regforn", K::Child, G::None},
        {"h3", "VARFORN", K::Child, G::None},
        {"h4", "spsforn", K::Child, G::None},
        {"v2", "REGPAG", K::Child, G::None},
        {"v7", "NUMERAZ", K::Child, G::None},
        {"v8", "Parges", K::Child, G::None},
        {"v16", "BACK1", K::Modal, G::Long},
        {"v17", "BACK2", K::Modal, G::Long},
        {"v18", "VALL2", K::Modal, G::Long},
        {"v14", "cancella", K::Modal, G::Long},
        {"sv1", "APANNO", K::Modal, G::Long},
        {"sv2", "agg", K::Modal, G::Long},
        {"sv3", "CHE", K::Modal, G::Long},
        {"sv4", "CHP", K::Modal, G::Long},
        {"sv5", "TRAPA", K::Modal, G::Long},
        {"sv6", "BAP", K::Modal, G::Long},
        {"z1", "ABOUT", K::Modal, G::None},
    };
    return commands;
}

// A linear scan with a case-sensitive compare. Separator keys, submenu keys such as "mbs1" and
// unknown keys return nullptr. The pointer refers into the static table and never needs freeing.
const MenuCommand *findMenuCommand(const QString &key)
{
    for (const MenuCommand &command : menuCommands()) {
        if (command.key == key)
            return &command;
    }
    return nullptr;
}

// The names match menu commands: 8 gives "LISTAPC", the same window as item "d9", and 12 gives
// "MCMG", as "sb1" does. Index 20, though its button has the "generic" name, gets an empty string,
// like 0, 1, 2 and any other index.
QString toolbarWindow(int index)
{
    switch (index) {
    case 8: return QStringLiteral("LISTAPC");
    case 9: return QStringLiteral("visched");
    case 12: return QStringLiteral("MCMG");
    case 13: return QStringLiteral("mcfv");
    case 14: return QStringLiteral("MCFA");
    case 15: return QStringLiteral("mccv");
    case 16: return QStringLiteral("mcca");
    case 17: return QStringLiteral("MCIF");
    case 18: return QStringLiteral("MCPF");
    case 19: return QStringLiteral("mcco");
    default: return QString();
    }
}

// Short asks only that all windows be closed; Long adds that this must happen before the requested
// operation.
QString guardMessage(Guard guard)
{
    switch (guard) {
    case Guard::Short:
        return QStringLiteral("Tutte le finestre devono essere chiuse.");
    case Guard::Long:
        return QStringLiteral("Tutte le finestre devono essere chiuse prima di effettuare "
                              "l'operazione richiesta");
    case Guard::None:
        break;
    }
    // None, or any value outside the enum, ends here with an empty text.
    return QString();
}

} // namespace Shell
