/*
 * Fills the window registry with one factory for each window name that the menus, the toolbar and
 * the openers ask for. The dispatch's call to create looks each key up case-sensitively in a
 * QHash. add uses insert, so adding a key a second time replaces the earlier factory instead of
 * keeping both. windowFactory builds the class behind a key, and that class needs a constructor
 * taking the session and a parent widget. The Register…Revision calls between the adds take no
 * registry argument.
 */
#include "shell/windowregistry.h"

#include "shell/ABOUT.h"
#include "archives/BACK1.h"
#include "archives/BACK2.h"
#include "archives/VALL2.h"
#include "archives/cancella.h"
#include "accounts/LISTAPC.h"
#include "accounts/RPC.h"
#include "accounts/STPC.h"
#include "accounts/VARPC.h"
#include "accounts/VISPC.h"
#include "accounts/anpc.h"
#include "balancesheet/BIL.h"
#include "duedates/REGSCA.h"
#include "duedates/TRAPA.h"
#include "duedates/VARSCA.h"
#include "duedates/VISSCA.h"
#include "journal/AMC.h"
#include "journal/MCMG.h"
#include "journal/PROGRES.h"
#include "journal/STGC.h"
#include "journal/STMC.h"
#include "journal/VERPN.h"
#include "journal/VMC.h"
#include "journal/revisiondispatch.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "receipts/mcco.h"
#include "receipts/mcco2.h"
#include "sales/salesentrywindow.h"
#include "settlements/settlementrevisionwindow.h"
#include "settlements/settlementwindow.h"
#include "sales/salesrevisionwindow.h"
#include "ledger/RICO.h"
#include "ledger/STSCHED.h"
#include "ledger/visched.h"
#include "parties/RCLIENTE.h"
#include "parties/VARCLI.h"
#include "parties/VARFORN.h"
#include "parties/VISCLI.h"
#include "parties/regforn.h"
#include "parties/sps.h"
#include "parties/spsforn.h"
#include "parties/visforn.h"
#include "tables/NUMERAZ.h"
#include "tables/Parges.h"
#include "tables/REGCRED.h"
#include "tables/REGDATI.h"
#include "tables/REGPAG.h"
#include "tables/rtiva.h"
#include "tables/varsi.h"
#include "tables/vistiva.h"
#include "vatregisters/STRIA.h"
#include "vatregisters/STRIC.h"
#include "vatregisters/STRIV.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/LIQIVA1.h"
#include "yearend/APANNO.h"
#include "yearend/agg.h"
#include "yearend/yearendentrywindow.h"

namespace Shell {

// Registration order does not affect lookup; it matters only for a repeated key, where the later
// add wins. Run this before the dispatch creates any window, because create returns nullptr for a
// name that was never added.
void RegisterProgramWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("ABOUT"), windowFactory<ABOUT>());
    // "RPC" is also the name the account-entry opener in ConnectShellCommands asks ShowWindow for.
    // Renaming one without the other breaks that link.
    registry.add(QStringLiteral("RPC"), windowFactory<RPC>());
    registry.add(QStringLiteral("VARPC"), windowFactory<VARPC>());
    registry.add(QStringLiteral("VISPC"), windowFactory<VISPC>());
    registry.add(QStringLiteral("anpc"), windowFactory<anpc>());
    registry.add(QStringLiteral("STPC"), windowFactory<STPC>());
    registry.add(QStringLiteral("LISTAPC"), windowFactory<LISTAPC>());
    registry.add(QStringLiteral("MCMG"), windowFactory<Journal::MCMG>());
    registry.add(QStringLiteral("VMC"), windowFactory<Journal::VMC>());
    registry.add(QStringLiteral("AMC"), windowFactory<Journal::AMC>());
    // Called next to the adds of its own subsystem. It takes no argument, so it does not receive
    // this registry.
    Journal::RegisterGenericEntryRevision();
    registry.add(QStringLiteral("MCFA"), windowFactory<Purchases::MCFA>());
    Purchases::RegisterPurchaseInvoiceRevision();
    registry.add(QStringLiteral("mcco"), windowFactory<Receipts::mcco>());
    Receipts::RegisterDailyReceiptsRevision();
    // A key need not match the header that declares its class. mcfv and mccv come from the sales
    // entry window header, and create is asked for the key.
    registry.add(QStringLiteral("mcfv"), windowFactory<Sales::mcfv>());
    registry.add(QStringLiteral("mccv"), windowFactory<Sales::mccv>());
    Sales::RegisterSalesRevisions();
    registry.add(QStringLiteral("mcca"), windowFactory<Purchases::mcca>());
    Purchases::RegisterSupplierCreditNoteRevision();
    registry.add(QStringLiteral("MCIF"), windowFactory<Settlements::MCIF>());
    registry.add(QStringLiteral("MCPF"), windowFactory<Settlements::MCPF>());
    Settlements::RegisterSettlementRevisions();
    registry.add(QStringLiteral("STMC"), windowFactory<Journal::STMC>());
    registry.add(QStringLiteral("STGC"), windowFactory<Journal::STGC>());
    registry.add(QStringLiteral("PROGRES"), windowFactory<Journal::PROGRES>());
    registry.add(QStringLiteral("VERPN"), windowFactory<Journal::VERPN>());
    registry.add(QStringLiteral("STRIV"), windowFactory<VatRegisters::STRIV>());
    registry.add(QStringLiteral("STRIA"), windowFactory<VatRegisters::STRIA>());
    registry.add(QStringLiteral("STRIC"), windowFactory<VatRegisters::STRIC>());
    registry.add(QStringLiteral("LIQIVA"), windowFactory<VatSettlement::LIQIVA>());
    registry.add(QStringLiteral("LIQIVA1"), windowFactory<VatSettlement::LIQIVA1>());
    registry.add(QStringLiteral("BIL"), windowFactory<BalanceSheet::BIL>());
    registry.add(QStringLiteral("visched"), windowFactory<Ledger::visched>());
    // visched and visched1 are separate keys. visched1 is the one the second-card opener in
    // ConnectShellCommands shows.
    registry.add(QStringLiteral("visched1"), windowFactory<Ledger::visched1>());
    registry.add(QStringLiteral("STSCHED"), windowFactory<Ledger::STSCHED>());
    registry.add(QStringLiteral("RICO"), windowFactory<Ledger::RICO>());
    registry.add(QStringLiteral("VISCLI"), windowFactory<VISCLI>());
    registry.add(QStringLiteral("RCLIENTE"), windowFactory<RCLIENTE>());
    registry.add(QStringLiteral("VARCLI"), windowFactory<VARCLI>());
    registry.add(QStringLiteral("sps"), windowFactory<sps>());
    registry.add(QStringLiteral("visforn"), windowFactory<visforn>());
    registry.add(QStringLiteral("regforn"), windowFactory<regforn>());
    registry.add(QStringLiteral("VARFORN"), windowFactory<VARFORN>());
    registry.add(QStringLiteral("spsforn"), windowFactory<spsforn>());
    registry.add(QStringLiteral("rtiva"), windowFactory<Tables::rtiva>());
    registry.add(QStringLiteral("vistiva"), windowFactory<Tables::vistiva>());
    registry.add(QStringLiteral("REGCRED"), windowFactory<Tables::REGCRED>());
    registry.add(QStringLiteral("varsi"), windowFactory<Tables::varsi>());
    registry.add(QStringLiteral("REGDATI"), windowFactory<Tables::REGDATI>());
    registry.add(QStringLiteral("REGPAG"), windowFactory<Tables::REGPAG>());
    registry.add(QStringLiteral("NUMERAZ"), windowFactory<Tables::NUMERAZ>());
    registry.add(QStringLiteral("Parges"), windowFactory<Tables::Parges>());
    registry.add(QStringLiteral("BACK1"), windowFactory<Archives::BACK1>());
    registry.add(QStringLiteral("BACK2"), windowFactory<Archives::BACK2>());
    registry.add(QStringLiteral("VALL2"), windowFactory<Archives::VALL2>());
    // Keys keep the mixed case of the window names ("cancella", "BACK1"), so a lookup with
    // different capitals finds nothing.
    registry.add(QStringLiteral("cancella"), windowFactory<Archives::cancella>());
    registry.add(QStringLiteral("REGSCA"), windowFactory<DueDates::REGSCA>());
    registry.add(QStringLiteral("VARSCA"), windowFactory<DueDates::VARSCA>());
    registry.add(QStringLiteral("VISSCA"), windowFactory<DueDates::VISSCA>());
    registry.add(QStringLiteral("TRAPA"), windowFactory<DueDates::TRAPA>());
    registry.add(QStringLiteral("APANNO"), windowFactory<YearEnd::APANNO>());
    registry.add(QStringLiteral("agg"), windowFactory<YearEnd::agg>());
    registry.add(QStringLiteral("CHE"), windowFactory<YearEnd::CHE>());
    registry.add(QStringLiteral("CHP"), windowFactory<YearEnd::CHP>());
    // CHE, CHP and BAP are built from classes in the year-end headers. If a window's objectName is
    // still empty after it is made, create sets it to the key it was made by.
    registry.add(QStringLiteral("BAP"), windowFactory<YearEnd::BAP>());
}

} // namespace Shell
