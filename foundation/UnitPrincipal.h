#pragma once

#include "platform/ui/Teclas.h"

#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QImage;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QKeyEvent;

// The access rules of the main menu and tool bar.
// B: a master user ("S"); BC: "S" or "C", the master-user rule of the order screen's menu.
enum class Regra { Livre, A, B, BC, C, D, DN, E, ESilenciosa, F };

// The main window: the hub of every user not limited to sales.
class TFormPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    // The creation steps: schema upgrade, workstation settings, login, key handler.
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // Nobody logged in: the program must end without using this window.
    bool LoginAbandonado() const;

    void FormShow();
    void FormClose();

    // The six access rules with their refusal messages; true when the window may open. The
    // rule is elaborated: foundation/Impressao.h has a function of that name.
    static bool Acesso(enum Regra regra, int bit, const QString& mensagem);

    // Opens a window by class name under its rule, as a menu item or picture does.
    void AbreItem(enum Regra regra, int bit, const QString& mensagem, const QString& classe);

    // Each menu item's data and each picture's "classe" property name the window it opens,
    // or its command (":sair", ":imagem", ":backup", ":terminal").
    // Part of the menu that tests drive: the item with this caption, in its menu.
    QAction* Item(const QString& menu, const QString& item) const;

    // The commands of the setup menu.
    void ConfiguraTerminal();
    void AlteraImagemCentral();
    void AvisoBackup();

    void TeclaPrincipal(QKeyEvent& k);
    // Loads a picture into the centre; an unreadable file throws with the reader's message.
    void CarregaImagemCentral(const QString& arquivo);

    QLabel* Image1;  // central picture
    QLabel* LabelOperador;
    QFrame* PanelData;
    QPlainTextEdit* Memo1;
    QToolButton* Image4;
    QToolButton* Image6;
    QToolButton* Image7;
    QToolButton* Image8;
    QToolButton* Image9;
    QToolButton* Image10;
    QToolButton* Image12;
    QToolButton* Image13;
    QToolButton* Image3;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

  private:
    void MostraImagemCentral(const QImage& img);
    void AjustaImagemCentral();
    QPixmap imagem_;  // as loaded; the label shows it scaled to its area
    void montaMenu();
    void montaFerramentas();
    void Image13Click();
    bool fechado_ = false;
    std::vector<std::pair<QString, QAction*>> itens_;
    // The window's keys, from the login on; the handler it found is back once it is gone.
    std::unique_ptr<plat::ui::TrocaTeclas> teclas_;
};

// Refusal messages of the access rules (their blanks are part of the texts).
// What a subsystem does at every start once the database answers, before the first window
// opens: FormShow runs each step in the order registered. A name registered again is replaced.
void RegistraInicio(const QString& nome, std::function<void()> passo);
void ExecutaInicio();

extern const QString M1;
extern const QString M2;
extern const QString M3;
