// dlgContrasena: the password a copy of the data is sealed with, typed twice (both empty: no password), or the one a
// sealed copy was made with. Enter accepts, Esc cancels. Tests answer it through its hook, as the messages'.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Purpose {
        Seal, // a new copy: the password twice, or none
        Open, // a sealed copy: its password, once
    };

    // removable: the copy goes onto a removable drive, and a line says a password is strongly advised.
    PasswordDialog(Purpose purpose, bool removable, QWidget* parent = nullptr);

    QString password() const;

    // The password; empty for no password when sealing; nothing when cancelled.
    static std::optional<QString> ask(QWidget* parent, Purpose purpose, bool removable);
    // Replaces the dialog for a test; an empty function brings it back.
    using Hook = std::function<std::optional<QString>(Purpose purpose, bool removable)>;
    static void setHook(Hook hook);

    void accept() override;

private:
    Purpose m_purpose;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_repeat = nullptr;
    QLabel* m_problem = nullptr;
};
