/*
 * A modal dialog for choosing a folder: a drive combo and a folder tree, both driven by
 * DriveFolders, with OK and cancel buttons. It opens at the settings' document-image folder, falls
 * back to the home folder, and shows that folder's drive. OK copies the folder open in the tree
 * into the chosen folder and accepts; cancel clears it and rejects. PickFolder runs the dialog and
 * turns anything but an accepted, non-empty choice into nullopt.
 */
#include "forms/SCANN2.h"
#include "forms/fieldrules.h"

#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "forms/drivefolders.h"
#include "forms/windowroutines.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace Forms {

SCANN2::SCANN2(Session &session, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SCANN2"));
    setWindowTitle(QStringLiteral("Selezione directory"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // The dialog owns m_folders, which keeps the combo and the tree in step; the folder accessors
    // below only forward to it.
    m_folders = new DriveFolders(Drive1, Dir1, this);

    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Forms::SetClosingButton(Command2);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Unità"), this), 0, 0);
    layout->addWidget(Drive1, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Directory"), this), 2, 0);
    layout->addWidget(Dir1, 3, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    // The button column spans all four rows of the label, combo, label and tree column.
    layout->addLayout(buttons, 0, 1, 4, 1);

    ApplyFormBackground(*this, session);
    resize(420, 380);
    CentreWindow(*this);

    // A start folder that cannot be opened leaves the list where it starts.
    if (!setOpenFolder(session.parameters.documentImageFolder))
        setOpenFolder(QDir::homePath());
    // This runs only after the open folder is settled, so the combo names the drive of whichever
    // folder was actually opened.
    showDriveOf(openFolder());

    connect(Drive1, &QComboBox::activated, this, &SCANN2::Drive1_Change);
    connect(command1, &QPushButton::clicked, this, &SCANN2::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SCANN2::Command2_Click);
}

QString SCANN2::openFolder() const
{
    return m_folders->openFolder();
}

bool SCANN2::setOpenFolder(const QString &folder)
{
    return m_folders->setOpenFolder(folder);
}

void SCANN2::showDriveOf(const QString &folder)
{
    m_folders->showDriveOf(folder);
}

void SCANN2::Drive1_Change(int row)
{
    m_folders->changeDrive(row);
}

void SCANN2::command1_Click()
{
    m_chosen = openFolder();
    accept();
}

void SCANN2::Command2_Click()
{
    m_chosen.clear();
    reject();
}

std::optional<QString> PickFolder(Session &session, QWidget *parent)
{
    SCANN2 picker(session, parent);
    if (Ui::dialogs().execModal(picker) != QDialog::Accepted || picker.chosenFolder().isEmpty())
        return std::nullopt;
    return picker.chosenFolder();
}

} // namespace Forms
