#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace Forms {

// A drive list and the folder list of the chosen drive, as the folder picker
// and the backup window show them. The controls stay the window's members; this
// fills them and keeps them in step.
class DriveFolders : public QObject {
    Q_OBJECT

public:
    DriveFolders(QComboBox *drives, QTreeView *folders, QObject *parent);

    // The folder open in the folder list.
    QString openFolder() const;
    // Opens `folder` in the folder list; false when it cannot be read.
    bool setOpenFolder(const QString &folder);
    // Selects the drive that holds `folder`.
    void showDriveOf(const QString &folder);
    // Opens the root of the drive at `row`; a drive that cannot be read puts the
    // drive list back on the drive of the open folder, without a message.
    bool changeDrive(int row);

private:
    QComboBox *m_drives;
    QTreeView *m_folders;
    QFileSystemModel *m_model;
};

} // namespace Forms
