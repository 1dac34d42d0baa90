/*
 * Fills a drive combo box from the mounted volumes and shows folders in a tree through one
 * file-system model rooted at the whole file system, so the folders of any drive can be reached
 * without resetting the model. Opening a folder expands each of its ancestors, then selects,
 * expands and scrolls to it. Changing drive opens that drive's root; when the root cannot be
 * opened, the combo box goes back to the drive of the folder already open.
 */
#include "forms/drivefolders.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>

namespace Forms {

DriveFolders::DriveFolders(QComboBox *drives, QTreeView *folders, QObject *parent)
    : QObject(parent), m_drives(drives), m_folders(folders)
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A root path already listed is skipped, so a volume reported twice appears once.
        if (volume.isValid() && m_drives->findText(volume.rootPath()) < 0)
            m_drives->addItem(volume.rootPath());
    }
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString());
    m_folders->setModel(m_model);
    // Only column 0, the name, stays visible.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->header()->hide();
}

QString DriveFolders::openFolder() const
{
    const QModelIndex current = m_folders->currentIndex();
    return current.isValid() ? m_model->filePath(current) : QString();
}

bool DriveFolders::setOpenFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    const QModelIndex index = m_model->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_folders->expand(parent);
    m_folders->setCurrentIndex(index);
    m_folders->expand(index);
    m_folders->scrollTo(index);
    return true;
}

void DriveFolders::showDriveOf(const QString &folder)
{
    // A folder whose root is not in the list leaves the selected drive unchanged.
    const int row = m_drives->findText(QStorageInfo(folder).rootPath());
    if (row >= 0)
        m_drives->setCurrentIndex(row);
}

bool DriveFolders::changeDrive(int row)
{
    if (setOpenFolder(m_drives->itemText(row)))
        return true;
    showDriveOf(openFolder());
    return false;
}

} // namespace Forms
