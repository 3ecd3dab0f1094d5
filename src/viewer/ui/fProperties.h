// The modal Properties window of a database, folder, code item or attachment:
// an icon, the name, type, location and size, and three counting lines whose
// meaning follows the kind of object. Nothing in it can be changed. Each use
// is one instance, made by its caller, which fills and shows it through one
// of the Show procedures.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::store {
class StoreContext;
}

namespace vx::viewer::ui {

class fProperties : public QDialog {
    Q_OBJECT

public:
    explicit fProperties(store::StoreContext& store, QWidget* parent = nullptr);

    // Each fills the window and shows it modally; the keys are tree node keys.
    void ShowDatabaseDetails(const QString& FileName, const QString& sKey);
    void ShowFolderDetails(const QString& FolderNode);
    void ShowCodeDetails(const QString& CodeNode);
    void ShowAttachmentDetails(const QString& CodeNode, const QString& FileName, const QString& FileSize,
        const QDateTime& DateAdded);

    // The icon key of an item type (GetExtension).
    static QString GetExtension(int type);

    // What the window shows, for the windows that read it.
    QString NameText() const;
    QString TypeText() const;
    QString LocationText() const;
    QString SizeText() const;
    QString CodeItemsLabel() const;
    QString CodeItemsText() const;
    QString SubfoldersText() const;
    QString AttachmentsText() const;
    bool CountsVisible() const;
    QString IconKey() const { return m_iconKey; }

private:
    void Fill(const char* procedure, const std::function<void()>& fill);
    void ShowModal();
    // Adds the shell's icon for the key when the list lacks it; then its type name.
    void InsureIconExists(const QString& key);
    void UseIcon(const QString& key);
    QString ContainingPath(const QString& nodeKey) const;
    QString AttachmentsOf(int index, qint32 codeId) const;

    store::StoreContext& m_store;
    QLabel* Image1;
    QLineEdit* txtName;
    QLineEdit* txtType;
    QLineEdit* txtLocation;
    QLabel* lblSize2;
    QLabel* lblCodeItems;
    QLineEdit* txtCodeItems;
    QLabel* lblSubfolders;
    QLineEdit* txtSubfolders;
    QLabel* lblAttachments;
    QLineEdit* txtAttachments;
    QPushButton* cmdClose;
    QHash<QString, QPixmap> imgIcons;
    QString m_iconKey;
};

} // namespace vx::viewer::ui
