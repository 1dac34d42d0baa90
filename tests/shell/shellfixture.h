/*
 * Shared fixtures for the shell tests. ensureApplication provides the single QApplication that
 * widgets need. standInRegistry maps every window of the menu command table to a placeholder
 * dialog or widget. ShellTest builds program files in a test folder and creates main windows.
 * ProgramShellTest opens company "AB", year 2024, with the program's real windows and shows the
 * main window.
 */
#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/parametersrecord.h"
#include "shell/MDIForm1.h"
#include "shell/windowregistry.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

// Windows want a QApplication; gtest_main makes none.
inline void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life, so they are statics.
        // The application object is never deleted and lives until the process ends.
        static int argc = 1;
        static char name[] = "shell_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// A window standing in for one a later subsystem will build.
class StandInWindow : public QWidget {
public:
    // Has the (Session &, QWidget *) constructor the registry's factories are instantiated with,
    // and ignores the session.
    StandInWindow(Session &, QWidget *parent) : QWidget(parent) {}
};

class StandInDialog : public QDialog {
public:
    StandInDialog(Session &, QWidget *parent) : QDialog(parent) {}
};

// Every window of the command table as a stand-in.
inline Shell::WindowRegistry standInRegistry()
{
    Shell::WindowRegistry registry;
    for (const Shell::MenuCommand &command : Shell::menuCommands()) {
        // Modal commands get a QDialog, so code that runs them as modal windows still has a dialog
        // to execute.
        if (command.kind == Shell::WindowKind::Modal)
            registry.add(command.windowName, Shell::windowFactory<StandInDialog>());
        else
            registry.add(command.windowName, Shell::windowFactory<StandInWindow>());
    }
    return registry;
}

// A program folder with its program-wide files, the two offered companies and
// the files of the working years asked for.
class ShellTest : public ::testing::Test {
protected:
    // Runs once per suite, before any test builds a widget.
    static void SetUpTestSuite() { ensureApplication(); }

    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }
    Session &session() { return folder.session; }

    // Creates an empty data file with the key length, creation option and record layout listed for
    // `code`.
    static Isam::Status createFile(const QString &baseName, const QString &code)
    {
        const DataFileInfo *info = FindDataFile(code);
        return Isam::create(baseName, info->keyLength, info->createOption, info->layout);
    }

    // The registry holds four companies, including "BE" with an empty name. The parameters file is
    // optional so that start-up without it can be tested, and its record takes the fixture's font
    // so font cases can vary it.
    void createProgramFiles(bool withParameters = true)
    {
        ASSERT_EQ(createFile(folder.filePath("dataz"), "dataz"), Isam::StatusOk);
        Isam::File registry;
        ASSERT_EQ(registry.open(folder.filePath("dataz")), Isam::StatusOk);
        addCompany(registry, "YY", "Azienda di prova");
        addCompany(registry, "AB", "Azienda xxx (inserire i propri dati)");
        addCompany(registry, "CD", "Altra azienda");
        addCompany(registry, "BE", QString());
        registry.close();
        ASSERT_EQ(createFile(folder.filePath("civa"), "civa"), Isam::StatusOk);
        if (withParameters) {
            ASSERT_EQ(createFile(folder.filePath("param"), "param"), Isam::StatusOk);
            Isam::File param;
            ASSERT_EQ(param.open(folder.filePath("param")), Isam::StatusOk);
            ParametersRecord record = DefaultParameters();
            record.printFontName = parametersFont;
            WriteRecord(param, QString(ParametersKey), record, Isam::PutMode::Write);
            param.close();
        }
    }

    // Static because it needs no fixture state. Insert mode makes a company code that is already
    // in the registry fail the assertion.
    static void addCompany(Isam::File &registry, const QString &code, const QString &name)
    {
        CompanyRecord record = CompanyRecord::fields().blank();
        record.name = name;
        ASSERT_EQ(WriteRecord(registry, code, record, Isam::PutMode::Insert), Isam::StatusOk);
    }

    // Creates the "ct", "pc" and "pr" files of one company's working year at the path DataFileName
    // gives.
    void createYear(const QString &company, const QString &year)
    {
        for (const char *code : {"ct", "pc", "pr"}) {
            ASSERT_EQ(createFile(DataFileName(folder.path(), year, company, code), code),
                      Isam::StatusOk);
        }
    }

    std::unique_ptr<Shell::MDIForm1> makeMainWindow(
        Shell::WindowRegistry registry = standInRegistry())
    {
        return std::make_unique<Shell::MDIForm1>(session(), std::move(registry));
    }

    // Tests that change it must do so before createProgramFiles, which writes it into the
    // parameters record.
    QString parametersFont = QStringLiteral("Courier New");
    TestProgramFolder folder;
};

// The main window of company "AB", 2024, shown with every window of the
// program registered.
class ProgramShellTest : public ShellTest {
protected:
    // Unlike ShellTest's default, the registry here holds the program's real windows.
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        Shell::WindowRegistry registry;
        Shell::RegisterProgramWindows(registry);
        window = makeMainWindow(std::move(registry));
        window->show();
    }

    std::unique_ptr<Shell::MDIForm1> window;
};
