#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;
class QTreeView;
class Session;

namespace Forms {

class DriveFolders;

// Choosing a folder on any drive, starting at the document-image folder of
// the settings.
class SCANN2 : public QDialog {
    Q_OBJECT

public:
    explicit SCANN2(Session &session, QWidget *parent = nullptr);

    // The folder open in the folder list.
    QString openFolder() const;
    // Opens `folder` in the folder list; false when it cannot be read.
    bool setOpenFolder(const QString &folder);
    // The folder confirmed with "OK"; empty after "&Annulla" or the close box.
    QString chosenFolder() const { return m_chosen; }

    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void Drive1_Change(int row);
    void command1_Click();
    void Command2_Click();
    void showDriveOf(const QString &folder);

    DriveFolders *m_folders = nullptr;
    QString m_chosen;
};

// Shows the folder picker; the chosen folder, or nullopt when the user
// cancelled or closed it, so the caller's field stays as it was.
std::optional<QString> PickFolder(Session &session, QWidget *parent);

} // namespace Forms
