#pragma once

#include "archives/backup.h"

#include "archives/busydialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class Session;

namespace Disc {
class Writer;
}
namespace Forms {
class DriveFolders;
}
namespace Ui {
class BusyCursor;
}

namespace Archives {

// "Backup archivi": copies a company-year's files, and optionally the
// program-wide files, into a zip archive on a folder, over several disks, or
// through the Temp folder onto a CD.
class BACK1 : public BusyDialog {
    Q_OBJECT

public:
    BACK1(Session &session, QWidget *parent = nullptr);
    ~BACK1() override;

    QComboBox *Combo1 = nullptr;      // "Azienda"
    QComboBox *Combo2 = nullptr;      // "Anno"
    QLineEdit *Text1 = nullptr;       // "Nome file di backup"
    QComboBox *Drive1 = nullptr;      // "Unità"
    QTreeView *Dir1 = nullptr;        // "Directory"
    QCheckBox *Check2 = nullptr;      // "Backup degli archivi comuni"
    QCheckBox *Check1 = nullptr;      // "Multivolume"
    QCheckBox *Check3 = nullptr;      // "Backup di tutti gli archivi "
    QCheckBox *Check4 = nullptr;      // "Backup su masterizzatore "
    QComboBox *cboDevices = nullptr;  // "Drive"
    QComboBox *cboWriteSpeed = nullptr; // "Velocità"
    QLineEdit *text90 = nullptr;      // "Etichetta di volume"
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label50 = nullptr;        // status line
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The folder the archive goes to (the folder list's open folder).
    QString chosenFolder() const;
    void setChosenFolder(const QString &folder);

    // The writer index in use, -1 when none can be used.
    int SelectedWriterIndex = -1;
    QString DiscArchivePath;

private:
    void Form_Load();
    void Combo1_Click();
    void Combo2_Click();
    void Check3_Click();
    void Check4_Click();
    void Drive1_Change(int row);
    void cboDevices_Click();
    void command1_Click();
    void Command2_Click();

    void FillWriterList();
    void FillSpeedList();
    void StartDiscWrite();
    void discProgress(int value);
    void discCompleted();
    void discError(int kind, int code);

    void setDefaultName();
    bool discChecksPass();

    Session &m_session;
    Forms::DriveFolders *m_folders = nullptr;
    std::unique_ptr<Disc::Writer> m_writer;
    std::unique_ptr<Ui::BusyCursor> m_discCursor;
    BackupChoice m_lastChoice;
};

// The speeds offered for a writer's fastest speed, fastest first: n, then n - 4
// while above 4, then halves rounded to the even neighbour; "Default" for 0.
QStringList WriteSpeedEntries(int maxSpeed);

} // namespace Archives
