#pragma once

#include <QString>
#include <QStringList>

#include <deque>

namespace plat::ui {

enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };

// Buttons of a message box; a box answers with the one pressed.
enum Botao : int {
    Ok = 1,
    Cancelar = 2,
    Sim = 4,
    Nao = 8,
    Abortar = 16,
    Repetir = 32,
    Ignorar = 64,
};

// A modal message box naming its default button (the one Enter presses).
int Mensagem(const QString& texto, const QString& titulo = QString(), Icone icone = Icone::Nenhum,
             int botoes = Ok, int padrao = 0);

// The old platform's plain message: the application's title, one OK button.
void ShowMessage(const QString& texto);

// The application's title, shown by a message box without a title of its own; the application's
// name until one is set. Kept apart from Qt's display name, which X11 appends to every window's
// title.
void DefineTituloAplicacao(const QString& titulo);
QString TituloAplicacao();

// While it lives, tells whether the code running showed a message box (shown or answered from
// the test queue): a rule that must know whether a handler showed one watches it run. A box that
// a timer or another event shows from a nested event loop meanwhile (a window the handler opens)
// is not the handler's.
class MensagensDoTrecho {
  public:
    MensagensDoTrecho();
    ~MensagensDoTrecho();
    MensagensDoTrecho(const MensagensDoTrecho&) = delete;
    MensagensDoTrecho& operator=(const MensagensDoTrecho&) = delete;
    bool mostrou() const { return mostrou_; }

  private:
    friend int Mensagem(const QString&, const QString&, Icone, int, int);
    int nivel_;
    bool mostrou_ = false;
    MensagensDoTrecho* anterior_;
};

// Test responder: while on, boxes are not shown; each one is recorded and answered by the
// next queued button (or by its default button when the queue is empty).
struct MensagemRegistrada {
    QString texto;
    QString titulo;
    Icone icone;
    int botoes;
    int padrao;
};

namespace Respostas {
void liga();
void desliga();
bool ligado();
void enfileira(int botao);
const std::deque<MensagemRegistrada>& mostradas();
QStringList textos();
void limpa();
}  // namespace Respostas

}  // namespace plat::ui
