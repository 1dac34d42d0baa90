#pragma once

#include "core/records/companyrecords.h"
#include "core/records/parametersrecord.h"
#include "platform/isam/isam.h"

#include <QString>

#include <optional>

// The print settings every print reads, derived from the parameters record at
// start-up and whenever the settings are saved.
struct PrintSettings {
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 10;
    int linesPerPage = 65;
    QString leftMargin = QStringLiteral("0mm");  // a number of millimetres followed by "mm"
    QString topMargin = QStringLiteral("0mm");
};

// The program-wide values of one running program: one instance, made at start-up
// and handed by reference to every window and shared procedure.
class Session {
public:
    QString programFolder;       // the data folder, with a trailing '/'
    QString companyCode;         // two capital letters; empty before the company choice
    QString workingYear;         // "yyyy"; empty before the company choice
    QString today;               // start-up date "dd/mm/yyyy", never refreshed
    QString dateFieldTemplate;   // "__/__/" + workingYear
    QString yearFirstDay;        // "01/01/" + workingYear
    CompanyRecord company;       // the registry record of the chosen company
    // The registry file that copy was read from: once a restore, here or
    // elsewhere, put another registry in its place, the copy is read again
    // (FollowKeptFiles). None while no company was read.
    std::optional<Isam::FileIdentity> companyReadFrom;

    ParametersRecord parameters; // the live copy of the settings
    // The disk file that copy was read from: once a restore, here or
    // elsewhere, replaced "param", the copy is read again (FollowKeptFiles). None while the copy is
    // not the file's (the defaults taken in its place, say).
    std::optional<Isam::FileIdentity> parametersReadFrom;
    PrintSettings print;
    qint16 euroMode = 1;

    Isam::Status lastIsamStatus = Isam::StatusOk;
    QString presetPartyCode;
    QString ledgerCardAccountCode; // the account the ledger card hands to its second window

    // The five files kept open: "dataz" and "civa" from start-up to exit,
    // "ct", "pc" and "pr" from the company choice to the next change or exit.
    Isam::File companyFile;
    Isam::File vatCodeFile;
    Isam::File yearControlFile;
    Isam::File accountFile;
    Isam::File counterFile;

    // The files every registration writes beside those: the journal "mc", the
    // entry rows "tt" and the descriptions memory "dx". The registration scope
    // opens them at the first registration and keeps them for the next ones,
    // until the company or the year changes (or a file is replaced on disk).
    struct RegistrationFiles {
        Isam::File journal;
        Isam::File entryRows;
        Isam::File descriptions;
        void close()
        {
            journal.close();
            entryRows.close();
            descriptions.close();
        }
    } registrationFiles;
};
